// Transforms keep their world pose between reads: every change of a transform or of one of
// its ancestors (pose, parent) must show in the next read of it and of all its descendants,
// bit for bit what walking the hierarchy gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

using namespace platform;

namespace {

// The world pose walked out from the local poses, as it was computed before any caching.
Matrix4x4 WalkedMatrix(const Transform* t) {
  // The parent goes on the left, so a point is taken through the local pose first and then
  // outwards. Swapping the factors gives another result as soon as a parent is turned or scaled.
  Matrix4x4 local = math::TRS(t->localPosition(), t->localRotation(), t->localScale());
  return t->parent() ? WalkedMatrix(t->parent()) * local : local;
}
// Multiplies the local rotations themselves and does not extract a rotation from the matrix, which
// scale would distort.
Quaternion WalkedRotation(const Transform* t) {
  return t->parent() ? WalkedRotation(t->parent()) * t->localRotation() : t->localRotation();
}
// Multiplies per component and ignores rotation: a leaf scaled by 2 under a root scaled (1, 3,
// 0.5) gives (2, 6, 1).
Vector3 WalkedScale(const Transform* t) {
  return t->parent() ? WalkedScale(t->parent()) * t->localScale() : t->localScale();
}
// The w of 1 lets the parent's translation count. Without a parent the local position is returned
// untouched, so no matrix rounding enters.
Vector3 WalkedPosition(const Transform* t) {
  return t->parent() ? Vector3(WalkedMatrix(t->parent()) * Vector4(t->localPosition(), 1.f))
                     : t->localPosition();
}

// A chain of three transforms plus an unrelated one, which serves both as a control and as a new
// parent. Members are public because the step lambdas reach them through a reference to this base
// class, which protected access would not allow.
class TransformCache : public ::testing::Test {
 public:
  TransformCache() {
    root = GameObject::Create("Root")->transform();
    mid = GameObject::Create("Mid", root)->transform();
    leaf = GameObject::Create("Leaf", mid)->transform();
    other = GameObject::Create("Other")->transform();
    // Offsets, a turn and a scale are spread over the levels, so leaving out one ancestor's part
    // changes the leaf's result.
    root->set_localPosition({1, 2, 3});
    mid->set_localPosition({0, 1, 5});
    mid->set_localEulerAngles({0, 30, 0});
    leaf->set_localPosition({2, 0, 0});
    leaf->set_localScale({2, 2, 2});
    other->set_position({-4, 0, 1});
    other->set_eulerAngles({10, 0, 45});
  }
  // Reads everything of every transform (filling the caches) and checks it against a walk.
  void ExpectAllMatchWalks(const std::string& after) {
    for (Transform* t : {root, mid, leaf, other}) {
      const std::string what = t->name() + " after " + after;
      // Exact equality with no tolerance: the transform must multiply in the same order as the
      // walks, since merely regrouping the factors can change the last bits.
      EXPECT_EQ(t->localToWorldMatrix(), WalkedMatrix(t)) << what;
      EXPECT_EQ(t->worldToLocalMatrix(), glm::inverse(WalkedMatrix(t))) << what;
      EXPECT_EQ(t->position(), WalkedPosition(t)) << what;
      EXPECT_EQ(t->rotation(), WalkedRotation(t)) << what;
      EXPECT_EQ(t->lossyScale(), WalkedScale(t)) << what;
      const Vector3 p(0.3f, -1.f, 2.f);
      EXPECT_EQ(t->TransformPoint(p), Vector3(WalkedMatrix(t) * Vector4(p, 1.f))) << what;
      EXPECT_EQ(t->InverseTransformPoint(p), Vector3(glm::inverse(WalkedMatrix(t)) * Vector4(p, 1.f)))
          << what;
      // Only rotation takes part here, so neither position nor scale may affect a direction.
      EXPECT_EQ(t->InverseTransformDirection(p), glm::inverse(WalkedRotation(t)) * p) << what;
    }
  }

  // Constructed before the constructor body creates the objects, so it must remain a member and
  // not become a local there.
  Engine engine;
  Transform *root, *mid, *leaf, *other;
};

TEST_F(TransformCache, EveryChangeReachesTheNextReadOfTheTransformAndItsDescendants) {
  struct Step {
    const char* what;
    std::function<void(TransformCache&)> change;
  };
  // The steps build on each other: each one starts from the hierarchy the previous ones left, with
  // caches filled by the last check. A change that fails to reach a descendant therefore shows up
  // as an old value.
  const std::vector<Step> steps = {
      {"root moved",
       [](TransformCache& f) {
         f.root->set_localPosition({5, -1, 0});
       }},
      {"root turned",
       [](TransformCache& f) {
         f.root->set_localRotation(math::Euler({0, 90, 10}));
       }},
      {"root scaled",
       [](TransformCache& f) {
         f.root->set_localScale({1, 3, 0.5f});
       }},
      {"mid euler",
       [](TransformCache& f) {
         f.mid->set_localEulerAngles({20, 0, -15});
       }},
      {"mid world position",
       [](TransformCache& f) {
         f.mid->set_position({0, 0, 0});
       }},
      {"leaf world rotation",
       [](TransformCache& f) {
         f.leaf->set_rotation(math::Euler({0, 0, 90}));
       }},
      {"mid translated",
       [](TransformCache& f) {
         f.mid->Translate({1, 0, 0});
       }},
      {"root rotated in world",
       [](TransformCache& f) {
         f.root->Rotate({0, 45, 0}, Space::World);
       }},
      {"mid rotated about an axis",
       [](TransformCache& f) {
         f.mid->Rotate({1, 0, 0}, 30.f);
       }},
      {"leaf turned in itself",
       [](TransformCache& f) {
         f.leaf->Rotate({0, 0, 30});
       }},
      {"root moved, then leaf rescaled before any read",
       [](TransformCache& f) {
         // Nothing is read between the two changes, so the leaf is altered while its world pose is
         // already out of date from the root's move.
         f.root->set_localPosition({2, 0, -3});
         f.leaf->set_localScale({1, 0.5f, 4});
       }},
      {"leaf looks at other", [](TransformCache& f) { f.leaf->LookAt(*f.other); }},
      {"mid moved under other", [](TransformCache& f) { f.mid->SetParent(f.other, true); }},
      {"other moved with mid below",
       [](TransformCache& f) {
         f.other->set_position({9, 9, 9});
       }},
      {"mid back to root keeping local", [](TransformCache& f) { f.mid->SetParent(f.root, false); }},
      {"leaf to the scene root", [](TransformCache& f) { f.leaf->SetParent(nullptr, true); }},
      {"leaf under root, root changed twice",
       [](TransformCache& f) {
         f.leaf->SetParent(f.root, true);
         // The second move arrives before the first has been read; the next read must show z = 2,
         // not 1.
         f.root->set_localPosition({0, 0, 1});
         f.root->set_localPosition({0, 0, 2});
       }},
  };
  // Fills the caches before the first step; otherwise that step would find nothing old to replace.
  ExpectAllMatchWalks("set-up");
  for (const Step& s : steps) {
    s.change(*this);
    ExpectAllMatchWalks(s.what);
  }
}

TEST_F(TransformCache, WorldVersionMovesOnlyWhenThePoseMayHaveChanged) {
  // Versions are compared only as equal or different, so the tests do not depend on how far a
  // change moves them.
  const uint32_t leafV = leaf->worldVersion(), otherV = other->worldVersion();
  (void)leaf->position();
  (void)leaf->localToWorldMatrix();
  EXPECT_EQ(leaf->worldVersion(), leafV) << "reading alone changes nothing";
  root->set_localPosition({7, 7, 7});
  EXPECT_NE(leaf->worldVersion(), leafV) << "an ancestor moved";
  EXPECT_EQ(other->worldVersion(), otherV) << "an unrelated transform";
  // A new baseline after the root's move, so the last check answers only for the two changes of
  // mid.
  const uint32_t again = leaf->worldVersion();
  mid->set_localScale({2, 1, 1});
  mid->set_localScale({3, 1, 1});  // a second change before anyone looked
  EXPECT_NE(leaf->worldVersion(), again);
}

}  // namespace
