// Hierarchy search, component helpers, the pool, random picks and array chores, on the
// real object runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/utility/ArrayHelper.h"
#include "foundation/utility/ComponentHelpers.h"
#include "foundation/utility/FindHelper.h"
#include "foundation/utility/PoolHelper.h"
#include "foundation/utility/RandomHelper.h"
#include "foundation/utility/StringHelper.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace game {
namespace {

// The component that the searches and the pool work with. Its value lets the pool test see whether
// an item was initialised.
class UtilityProbe : public platform::Behaviour {
 public:
  int value = 0;
  template <class V>
  void Fields(V& v) {
    v("value", value);
  }
};
NL_REGISTER_COMPONENT(UtilityProbe, "UtilityProbe");

// No object in the fixture carries this type, so a search for it misses until a test adds one.
class OtherProbe : public platform::Component {};

using platform::GameObject;
using platform::Transform;

// The tree holds three objects named "x" at different depths, one of them under an inactive
// parent. Children keep their creation order (a, b, x), and the expected search results depend on
// it.
class UtilityObjects : public ::testing::Test {
 protected:
  platform::Engine engine;
  // root
  //   a (probe)
  //     a1 (probe, named "x")
  //   b (inactive)
  //     x (probe)
  //   x (probe)
  void SetUp() override {
    root = GameObject::Create("root");
    a = GameObject::Create("a", root->transform());
    a1 = GameObject::Create("x", a->transform());
    b = GameObject::Create("b", root->transform());
    bx = GameObject::Create("x", b->transform());
    x = GameObject::Create("x", root->transform());
    for (GameObject* g : {a, a1, bx, x}) g->AddComponent<UtilityProbe>();
    b->SetActive(false);
  }
  GameObject *root, *a, *a1, *b, *bx, *x;
};

TEST_F(UtilityObjects, FindChildIsDepthFirstInChildOrder) {
  // The "x" below a wins over the one directly under root, which a level-by-level search would
  // have found first.
  EXPECT_EQ(FindHelper::FindChild(root->transform(), "x"), a1->transform());
  EXPECT_EQ(FindHelper::FindChild(root->transform(), "root"), nullptr);  // never itself
  EXPECT_EQ(FindHelper::FindChild(root->transform(), "nothing"), nullptr);
  EXPECT_EQ(FindHelper::FindChild<UtilityProbe>(root->transform()), a->GetComponent<UtilityProbe>());
  // Starts from an inactive object: being inactive hides neither it nor its children from the
  // search.
  EXPECT_EQ(FindHelper::FindChild<UtilityProbe>(b->transform()), bx->GetComponent<UtilityProbe>());
  EXPECT_EQ(FindHelper::FindChild<OtherProbe>(root->transform()), nullptr);
  EXPECT_EQ(FindHelper::FindChild(nullptr, "x"), nullptr);
}

TEST_F(UtilityObjects, FindChildsCollectsInDepthFirstOrder) {
  auto all = FindHelper::FindChilds<UtilityProbe>(root->transform());
  ASSERT_TRUE(all.has_value());
  const std::vector<UtilityProbe*> expected = {
      a->GetComponent<UtilityProbe>(), a1->GetComponent<UtilityProbe>(), bx->GetComponent<UtilityProbe>(),
      x->GetComponent<UtilityProbe>()};
  EXPECT_EQ(*all, expected);
  // All the probes but the first, whose object is named "a". The one under the inactive b is
  // included.
  EXPECT_EQ(FindHelper::FindChilds<UtilityProbe>(root->transform(), "x"),
            (std::vector<UtilityProbe*>{expected[1], expected[2], expected[3]}));

  // Without children: the plain form gives none, the named form an empty list.
  EXPECT_FALSE(FindHelper::FindChilds<UtilityProbe>(x->transform()).has_value());
  EXPECT_TRUE(FindHelper::FindChilds<UtilityProbe>(x->transform(), "x").empty());
}

TEST_F(UtilityObjects, AddOrGetComponentAddsOnlyWhenMissing) {
  UtilityProbe* existing = a->GetComponent<UtilityProbe>();
  EXPECT_EQ(SceneObjectHelper::AddOrGetComponent<UtilityProbe>(a), existing);
  // Any component can stand for its object: here the transform, below the probe, and both lead to
  // a.
  EXPECT_EQ(ComponentHelper::AddOrGetComponent<UtilityProbe>(a->transform()), existing);
  EXPECT_EQ(a->GetComponents<UtilityProbe>().size(), 1u);

  OtherProbe* added = ComponentHelper::AddOrGetComponent<OtherProbe>(existing);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->gameObject(), a);
  EXPECT_EQ(SceneObjectHelper::AddOrGetComponent<OtherProbe>(a), added);

  platform::LogCapture cap;
  // A null argument gives null and logs one error per call, hence the count of 2.
  EXPECT_EQ(SceneObjectHelper::AddOrGetComponent<OtherProbe>(nullptr), nullptr);
  EXPECT_EQ(ComponentHelper::AddOrGetComponent<OtherProbe>(nullptr), nullptr);
  EXPECT_EQ(cap.Count(platform::LogLevel::Error), 2);
}

TEST_F(UtilityObjects, NameListsOfComponents) {
  // The null in the middle keeps its place as an empty name, so positions in the result match the
  // input and "x" is found at 2, not 1.
  const std::vector<UtilityProbe*> probes = {a->GetComponent<UtilityProbe>(), nullptr,
                                             x->GetComponent<UtilityProbe>()};
  EXPECT_EQ(StringHelper::GetStringNames(probes), (std::vector<std::string>{"a", "", "x"}));
  EXPECT_EQ(StringHelper::CheckExistName("x", probes), 2);
  EXPECT_EQ(StringHelper::CheckExistName("b", probes), -1);
  x->AddComponent<OtherProbe>();
  // This form looks for the name among the probes and returns the other component from the
  // matching object. "a" is in the list too but has no OtherProbe, so it gives null.
  EXPECT_EQ(StringHelper::CheckExistName<OtherProbe>("x", probes), x->GetComponent<OtherProbe>());
  EXPECT_EQ(StringHelper::CheckExistName<OtherProbe>("a", probes), nullptr);
  // Weak handles work too, and a destroyed object no longer matches.
  std::vector<platform::Ref<UtilityProbe>> refs = {
      platform::Ref<UtilityProbe>(x->GetComponent<UtilityProbe>())};
  EXPECT_EQ(StringHelper::CheckExistName("x", refs), 0);
  platform::Destroy(x);
  engine.RunFrames(1);
  EXPECT_EQ(StringHelper::CheckExistName("x", refs), -1);
}

// Numbers the items in the order they are initialised. The number overwrites the 7 copied from the
// template, so a value of 1 proves that InitItem ran after the copy.
class ProbePool : public PoolHelper::PoolManager<UtilityProbe> {
 public:
  using PoolManager::PoolManager;
  int inits = 0;
  void InitItem(UtilityProbe* item) override {
    ++inits;
    item->value = inits;
  }
};

TEST_F(UtilityObjects, PoolReusesInactiveItemsAndBuildsOtherwise) {
  GameObject* tmpl = GameObject::Create("bullet");
  tmpl->AddComponent<UtilityProbe>()->value = 7;
  tmpl->SetActive(false);
  ProbePool pool(tmpl->GetComponent<UtilityProbe>(), root->transform());

  UtilityProbe* first = pool.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->gameObject()->activeSelf());  // the template's state
  EXPECT_EQ(first->transform()->parent(), root->transform());
  EXPECT_EQ(first->value, 1);    // InitItem ran
  // Get() does not activate what it returns. A caller that leaves the item inactive gets the same
  // one next time; GetActive() below is the form that also claims it.
  EXPECT_EQ(pool.Get(), first);  // still inactive: handed out again
  EXPECT_EQ(pool.items.size(), 1u);

  EXPECT_EQ(pool.GetActive(), first);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  // The first item is active now, so the pool has to build another. Two initialisations in total
  // show that handing out the first again did not run InitItem a second time.
  UtilityProbe* second = pool.Get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.inits, 2);

  // Activates the second item too, so that AllItemsOff() has two active items to switch off.
  pool.GetActive();
  pool.AllItemsOff();
  for (auto& item : pool.items) EXPECT_FALSE(item->gameObject()->activeSelf());

  // An item destroyed behind the pool's back is skipped, not handed out.
  platform::Destroy(first->gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(pool.Get(), second);

  // Built without a template, the pool has nothing to copy: Get() returns null and logs an error.
  ProbePool empty;
  platform::LogCapture cap;
  EXPECT_EQ(empty.Get(), nullptr);
  EXPECT_TRUE(cap.Contains("no template", platform::LogLevel::Error));
}

TEST(RandomHelper, DrawsFromTheSharedGeneratorWithinBounds) {
  platform::Random::InitState(42);
  const int expected = platform::Random::Range(3, 9);
  // Seeding again replays the same draw, so RangeL must match the value that the shared generator
  // gave directly.
  platform::Random::InitState(42);
  EXPECT_EQ(RandomHelper::RangeL(3, 9), expected);

  // H reseeds with 0: the same bounds always give the same value.
  const int h = RandomHelper::RangeH(0, 1000);
  platform::Random::InitState(0);
  EXPECT_EQ(platform::Random::Range(0, 1000), h);
  // The draws in between do not matter, as each call starts again from seed 0.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RandomHelper::RangeH(0, 1000), h);

  const std::vector<int> items = {10, 20, 30, 40};
  for (int i = 0; i < 50; ++i) {
    const int pick = RandomHelper::GetChooseL(items);
    EXPECT_NE(std::find(items.begin(), items.end(), pick), items.end());
    // The upper bound is exclusive: 1 and 3 allow the indices 1 and 2, the values 20 and 30. Equal
    // bounds, as in the call after the loop, give the item at that index.
    const int ranged = RandomHelper::GetRangeL(items, 1, 3);
    EXPECT_TRUE(ranged == 20 || ranged == 30) << ranged;
  }
  EXPECT_EQ(RandomHelper::GetRangeM(items, 2, 2), 30);

  platform::LogCapture cap;
  // Three ways to fail: an empty list, an upper bound past the four items and a negative lower
  // bound. Each returns a default value, 0 for int, and logs one error.
  EXPECT_EQ(RandomHelper::GetChooseL(std::vector<int>{}), 0);
  EXPECT_EQ(RandomHelper::GetRangeH(items, 2, 9), 0);
  EXPECT_EQ(RandomHelper::GetRangeL(items, -1, 2), 0);
  EXPECT_EQ(cap.Count(platform::LogLevel::Error), 3);
}

TEST(ArrayHelper, NewArraysFromOld) {
  const std::vector<char> abc = {'a', 'b', 'c'};
  const std::vector<char> abcd = {'a', 'b', 'c', 'd'};
  // The inputs are const and every call returns a new array, so the same two can serve all the
  // checks.
  EXPECT_EQ(ArrayHelper::AddNewItemAtFirst(abc, 'z'), (std::vector<char>{'z', 'a', 'b', 'c'}));
  EXPECT_EQ(ArrayHelper::AddNewItemAtLast(abc, 'z'), (std::vector<char>{'a', 'b', 'c', 'z'}));
  EXPECT_EQ(ArrayHelper::RemoveItemAtFirst(abc), (std::vector<char>{'b', 'c'}));
  EXPECT_EQ(ArrayHelper::RemoveItemAtLast(abc), (std::vector<char>{'a', 'b'}));
  EXPECT_TRUE(ArrayHelper::RemoveItemAtLast(std::vector<char>{}).empty());
  EXPECT_TRUE(ArrayHelper::RemoveItemAtFirst(std::vector<char>{}).empty());
  // The second argument is the index to remove: 1 drops 'b'. An index outside the array, such as 7
  // or -1, returns an unchanged copy.
  EXPECT_EQ(ArrayHelper::RemoveItemAtLast(abcd, 1), (std::vector<char>{'a', 'c', 'd'}));
  EXPECT_EQ(ArrayHelper::RemoveItemAtLast(abcd, 0), (std::vector<char>{'b', 'c', 'd'}));
  EXPECT_EQ(ArrayHelper::RemoveItemAtLast(abcd, 3), abc);
  EXPECT_EQ(ArrayHelper::RemoveItemAtLast(abcd, 7), abcd);
  EXPECT_EQ(ArrayHelper::RemoveItemAtLast(abcd, -1), abcd);

  int p = 1, q = 2;
  const std::vector<int*> ptrs = {&p, nullptr, &q, nullptr};
  // Pointers are compared by address, and null entries count towards the index, so &q is at 2.
  EXPECT_EQ(ArrayHelper::GetIndex(ptrs, &q), 2);
  int other = 2;
  EXPECT_EQ(ArrayHelper::GetIndex(ptrs, &other), -1);  // equal value, different object
  EXPECT_EQ(ArrayHelper::RemoveNulls(ptrs), (std::vector<int*>{&p, &q}));
  // The predicate decides alone what goes, nulls included, so it has to test for null before it
  // reads the value. Here it drops both nulls and &p, whose value is 1.
  EXPECT_EQ(ArrayHelper::RemoveNulls<int*>(ptrs, [](int* const& v) { return v == nullptr || *v == 1; }),
            (std::vector<int*>{&q}));

  std::vector<int> many(50);
  for (int i = 0; i < 50; ++i) many[i] = i;
  std::vector<int> shuffled = ArrayHelper::ShuffleArray(many);
  EXPECT_NE(shuffled, many);  // 1 in 50! to fail by chance
  // `many` is in ascending order, so sorting the shuffled copy must give it back; a lost or
  // doubled element would show.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, many);
}

}  // namespace
}  // namespace game
