// The world's sweep broadphase against Bullet's tree broadphase, driven side by side through
// the same boxes: a scrolling road, riders that weave, stop and jump, boxes that come and go.
// After every step both must keep the very same boxes, the same live pairs, the same bounds,
// and pass the same boxes to rays and query boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsInternal.h"

using namespace platform::physics_detail;

namespace {

struct Scenario {
  const char* name;
  float scroll;      // the road's move per step (m)
  float weave;       // a rider's largest sideways move per step (m)
  float setChance;   // the chance a box is set in a step (the rest stand still)
  int churnEvery;    // a box goes and another comes every so many steps
  float jumpChance;  // the chance a rider jumps far away in a step
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.name;
}

struct Thing {
  btCollisionObject object;
  ProxyTag tag;
  btVector3 center;
  btVector3 half;
  bool rides = false;
  btBroadphaseProxy* ours = nullptr;
  btBroadphaseProxy* bullets = nullptr;
};

using PairIds = std::set<std::pair<int, int>>;

PairIds Ids(btOverlappingPairCache& cache, bool liveOnly) {
  PairIds ids;
  btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& p = pairs[i];
    if (liveOnly) {
      // Bullet's tree ends pairs lazily, a share of them per step: only the pairs whose boxes
      // still overlap are live.
      auto* a = static_cast<btDbvtProxy*>(p.m_pProxy0);
      auto* b = static_cast<btDbvtProxy*>(p.m_pProxy1);
      if (!Intersect(a->leaf->volume, b->leaf->volume)) continue;
    }
    ids.emplace(std::min(p.m_pProxy0->m_uniqueId, p.m_pProxy1->m_uniqueId),
                std::max(p.m_pProxy0->m_uniqueId, p.m_pProxy1->m_uniqueId));
  }
  return ids;
}

bool Same(const btVector3& a, const btVector3& b) {
  return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0;
}

struct RayRecorder : btBroadphaseRayCallback {
  std::set<int> ids;
  RayRecorder(const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    ids.insert(proxy->m_uniqueId);
    return true;
  }
};

struct BoxRecorder : btBroadphaseAabbCallback {
  std::set<int> ids;
  bool process(const btBroadphaseProxy* proxy) override {
    ids.insert(proxy->m_uniqueId);
    return true;
  }
};

class SweepBroadphaseTest : public ::testing::TestWithParam<Scenario> {
 protected:
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  PairFilter filter;
  SweepBroadphase ours;
  btDbvtBroadphase bullets;
  std::vector<std::unique_ptr<ColliderRec>> recs;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<Thing>> things;
  std::mt19937 rng{20270105};

  void SetUp() override {
    bullets.m_deferedcollide = true;  // as the world had it
    ours.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    bullets.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  }
  void TearDown() override {
    for (auto& t : things) Remove(*t);
  }

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  void Box(const Thing& t, btVector3& lo, btVector3& hi) const {
    lo = t.center - t.half;
    hi = t.center + t.half;
  }

  // A static box on the road ahead, or a rider (a body's compound or a trigger riding one).
  // A plain one is solid and on the layer everything meets.
  void Add(bool rides, float z, bool plain = false) {
    auto t = std::make_unique<Thing>();
    auto rec = std::make_unique<ColliderRec>();
    rec->trigger = !plain && std::uniform_int_distribution<int>(0, 3)(rng) == 0;
    t->rides = rides;
    if (rides) {
      bodies.push_back(std::make_unique<BodyRec>());
      t->tag = ProxyTag{rec->trigger ? rec.get() : nullptr, bodies.back().get()};
      t->half = btVector3(Uniform(0.3f, 1.f), Uniform(0.4f, 1.f), Uniform(0.5f, 2.5f));
      t->center = btVector3(Uniform(-6, 6), t->half.y(), z);
    } else {
      t->tag = ProxyTag{rec.get(), nullptr};
      // Now and then a long road surface, else a prop, a coin or a zone.
      const bool surface = std::uniform_int_distribution<int>(0, 5)(rng) == 0;
      t->half = surface ? btVector3(7, 0.25f, Uniform(20, 60))
                        : btVector3(Uniform(0.2f, 3.f), Uniform(0.2f, 2.f), Uniform(0.2f, 3.f));
      t->center = btVector3(surface ? 0 : Uniform(-9, 9), surface ? -0.25f : t->half.y(), z);
    }
    recs.push_back(std::move(rec));
    t->object.setUserPointer(&t->tag);
    // Some boxes on a layer that meets nothing: the filter turns their pairs down.
    const int group = !plain && std::uniform_int_distribution<int>(0, 9)(rng) == 0 ? 2 : 1;
    const int mask = group == 2 ? 2 : 1;
    btVector3 lo, hi;
    Box(*t, lo, hi);
    t->ours = ours.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, &t->object, group, mask, &dispatcher);
    t->bullets = bullets.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, &t->object, group, mask, &dispatcher);
    things.push_back(std::move(t));
  }

  void Remove(Thing& t) {
    ours.destroyProxy(t.ours, &dispatcher);
    bullets.destroyProxy(t.bullets, &dispatcher);
  }

  void Step(const Scenario& s) {
    for (auto& t : things) {
      if (t->rides) {
        t->center += btVector3(Uniform(-s.weave, s.weave), 0, Uniform(-0.05f, 0.05f));
        if (Uniform(0, 1) < s.jumpChance) t->center.setZ(t->center.z() + Uniform(-80, 80));
      } else {
        t->center.setZ(t->center.z() - s.scroll);
        if (t->center.z() < -60) t->center.setZ(t->center.z() + 300);  // taken back to the front
      }
      if (Uniform(0, 1) >= s.setChance) continue;
      btVector3 lo, hi;
      Box(*t, lo, hi);
      ours.setAabb(t->ours, lo, hi, &dispatcher);
      bullets.setAabb(t->bullets, lo, hi, &dispatcher);
    }
    // Casts come after the boxes moved and before the step.
    QueriesMatch();
    ours.calculateOverlappingPairs(&dispatcher);
    bullets.calculateOverlappingPairs(&dispatcher);
  }

  void Compare(int step) {
    SCOPED_TRACE("step " + std::to_string(step));
    for (auto& t : things) {
      const btDbvtVolume& theirs = static_cast<btDbvtProxy*>(t->bullets)->leaf->volume;
      const btDbvtVolume& mine = ours.leafOf(t->ours);
      ASSERT_TRUE(Same(mine.Mins(), theirs.Mins()) && Same(mine.Maxs(), theirs.Maxs()))
          << "box " << t->ours->m_uniqueId;
      ASSERT_EQ(SweepBroadphase::StageOf(t->ours) == SweepBroadphase::kFixed,
                static_cast<btDbvtProxy*>(t->bullets)->stage == btDbvtBroadphase::STAGECOUNT);
    }
    const PairIds mine = Ids(*ours.getOverlappingPairCache(), false);
    ASSERT_EQ(mine, Ids(*bullets.getOverlappingPairCache(), true));
    btVector3 lo1, hi1, lo2, hi2;
    ours.getBroadphaseAabb(lo1, hi1);
    bullets.getBroadphaseAabb(lo2, hi2);
    ASSERT_TRUE(Same(lo1, lo2) && Same(hi1, hi2));
    QueriesMatch();
  }

  // A traffic car's look ahead, a ray down, a slanted one, a box swept along one; a query box.
  void QueriesMatch() {
    const btVector3 from(Uniform(-6, 6), 0.5f, Uniform(-20, 100));
    const btVector3 tos[] = {from + btVector3(0, 0, 40), from + btVector3(0, -5, 0),
                             from + btVector3(Uniform(-10, 10), Uniform(-2, 2), Uniform(-50, 50))};
    const btVector3 half(0.5f, 0.5f, 0.5f);
    for (const btVector3& to : tos) {
      for (const btVector3& h : {btVector3(0, 0, 0), half}) {
        RayRecorder a(from, to), b(from, to);
        ours.rayTest(from, to, a, -h, h);
        bullets.rayTest(from, to, b, -h, h);
        ASSERT_EQ(a.ids, b.ids);
      }
    }
    BoxRecorder a, b;
    ours.aabbTest(from - btVector3(3, 3, 3), from + btVector3(3, 3, 3), a);
    bullets.aabbTest(from - btVector3(3, 3, 3), from + btVector3(3, 3, 3), b);
    ASSERT_EQ(a.ids, b.ids);
  }
};

TEST_P(SweepBroadphaseTest, KeepsTheBoxesAndPairsOfBulletsTree) {
  const Scenario& s = GetParam();
  for (int i = 0; i < 90; ++i) Add(false, Uniform(-60, 240));
  for (int i = 0; i < 24; ++i) Add(true, Uniform(-10, 120));
  size_t livePairs = 0;
  for (int step = 0; step < 600; ++step) {
    if (s.churnEvery > 0 && step % s.churnEvery == 0) {
      std::uniform_int_distribution<size_t> pick(0, things.size() - 1);
      const size_t i = pick(rng);
      const bool rides = things[i]->rides;
      Remove(*things[i]);
      things.erase(things.begin() + static_cast<long>(i));
      Add(rides, rides ? Uniform(-10, 120) : 230.f);
    }
    Step(s);
    Compare(step);
    if (HasFatalFailure()) return;
    livePairs += static_cast<size_t>(ours.getOverlappingPairCache()->getNumOverlappingPairs());
  }
  // The scenario pairs boxes all along, or it showed nothing.
  EXPECT_GT(livePairs, 600u);
}

// Boxes that only touch, face to face along the road or across it, are a pair in both.
TEST_F(SweepBroadphaseTest, BoxesThatJustTouchArePaired) {
  Add(false, 0, true);
  Add(true, 0, true);
  Add(true, 0, true);
  Thing& road = *things[0];
  Thing& ahead = *things[1];
  Thing& beside = *things[2];
  road.half = btVector3(1, 1, 1);
  road.center = btVector3(0, 0, 0);
  ahead.half = btVector3(1, 1, 1);
  ahead.center = btVector3(0, 0, 2);  // its low z is the road's high z
  beside.half = btVector3(1, 1, 1);
  beside.center = btVector3(-2, 0, -1);  // its high x is the road's low x
  for (Thing* t : {&road, &ahead, &beside}) {
    // Placed afresh: each is moved clear of its old box first, so both broadphases take the
    // exact box.
    btVector3 lo, hi;
    Box(*t, lo, hi);
    const btVector3 away(0, 500, 0);
    for (btBroadphaseProxy* p : {t->ours, t->bullets}) {
      btBroadphaseInterface& bp = p == t->ours ? static_cast<btBroadphaseInterface&>(ours) : bullets;
      bp.setAabb(p, lo + away, hi + away, &dispatcher);
      bp.setAabb(p, lo, hi, &dispatcher);
    }
  }
  ours.calculateOverlappingPairs(&dispatcher);
  bullets.calculateOverlappingPairs(&dispatcher);
  Compare(0);
  const int r = road.ours->m_uniqueId;
  EXPECT_EQ(Ids(*ours.getOverlappingPairCache(), false),
            (PairIds{{std::min(r, ahead.ours->m_uniqueId), std::max(r, ahead.ours->m_uniqueId)},
                     {std::min(r, beside.ours->m_uniqueId), std::max(r, beside.ours->m_uniqueId)}}));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SweepBroadphaseTest,
                         ::testing::Values(Scenario{"ScrollingRoad", 1.f, 0.08f, 1.f, 25, 0.f},
                                           Scenario{"BoxesThatStandStill", 1.f, 0.08f, 0.6f, 25, 0.f},
                                           Scenario{"RidersThatJump", 0.5f, 0.6f, 0.9f, 10, 0.05f},
                                           Scenario{"StoppedWorld", 0.f, 0.02f, 0.5f, 0, 0.f}),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
