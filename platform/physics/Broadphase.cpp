#include "platform/physics/Broadphase.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace platform::physics_detail {

namespace {

// The tree broadphase can lead a box by its speed; that is off there (a zero factor), and the
// zero is still added as it adds it.
constexpr btScalar kPrediction = 0;

// Static colliders never pair with each other (the pair filter turns them down): only boxes
// that ride a rigid body, or that are not ours, need looking at against the rest.
bool Rides(const SweepProxy& p) {
  const ProxyTag* tag = TagOf(static_cast<const btCollisionObject*>(p.m_clientObject));
  return !tag || tag->body;
}

}  // namespace

SweepBroadphase::~SweepBroadphase() = default;

void SweepBroadphase::BoxChanged(const btDbvtVolume& leaf) {
  boundsStale_ = true;
  orderStale_ = true;
  longest_ = std::max(longest_, leaf.Maxs().z() - leaf.Mins().z());
}

void SweepBroadphase::SortByZ() {
  if (!orderStale_) return;
  // The boxes barely change order from one look to the next (the road moves as one).
  for (size_t i = 1; i < byZ_.size(); ++i) {
    SweepProxy* p = byZ_[i];
    const btScalar z = leaves_[p->slot].Mins().z();
    size_t j = i;
    for (; j > 0 && leaves_[byZ_[j - 1]->slot].Mins().z() > z; --j) byZ_[j] = byZ_[j - 1];
    byZ_[j] = p;
  }
  longest_ = 0;
  for (const btDbvtVolume& leaf : leaves_) longest_ = std::max(longest_, leaf.Maxs().z() - leaf.Mins().z());
  orderStale_ = false;
}

template <class Fn>
void SweepBroadphase::ForEachInZ(btScalar low, btScalar high, Fn&& fn) {
  SortByZ();
  // A box overlapping [low, high] starts at most the longest box's length below low.
  const btScalar from = low - longest_;
  if (!std::isfinite(from) || !std::isfinite(high)) {
    for (size_t i = 0; i < leaves_.size(); ++i) fn(i);
    return;
  }
  auto it = std::partition_point(byZ_.begin(), byZ_.end(),
                                 [&](const SweepProxy* p) { return leaves_[p->slot].Mins().z() < from; });
  for (; it != byZ_.end() && leaves_[(*it)->slot].Mins().z() <= high; ++it) fn((*it)->slot);
}

btBroadphaseProxy* SweepBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher*) {
  auto p = std::make_unique<SweepProxy>(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  p->m_uniqueId = ++lastId_;
  p->stage = stage_;
  p->slot = proxies_.size();
  leaves_.push_back(btDbvtVolume::FromMM(aabbMin, aabbMax));
  SweepProxy* raw = p.get();
  proxies_.push_back(std::move(p));
  byZ_.push_back(raw);
  BoxChanged(leaves_.back());
  return raw;
}

void SweepBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<SweepProxy*>(proxy);
  pairs_.removeOverlappingPairsContainingProxy(p, dispatcher);
  byZ_.erase(std::find(byZ_.begin(), byZ_.end(), p));
  const size_t slot = p->slot;
  if (slot + 1 != proxies_.size()) {
    proxies_[slot] = std::move(proxies_.back());
    proxies_[slot]->slot = slot;
    leaves_[slot] = leaves_.back();
  }
  proxies_.pop_back();
  leaves_.pop_back();
  boundsStale_ = true;
}

void SweepBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher*) {
  auto* p = static_cast<SweepProxy*>(proxy);
  const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  btDbvtVolume& leaf = leaves_[p->slot];
  if (p->stage == kFixed) {
    leaf = box;  // moving again: from its exact box
  } else if (Intersect(leaf, box)) {
    if (!leaf.Contain(box)) {
      // Out of its grown box: grown again round the new one.
      const btVector3 delta = aabbMin - p->m_aabbMin;
      btVector3 lead(((p->m_aabbMax - p->m_aabbMin) / 2) * kPrediction);
      for (int i = 0; i < 3; ++i)
        if (delta[i] < 0) lead[i] = -lead[i];
      btDbvtVolume grown = box;
      grown.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
      grown.SignedExpand(lead);
      leaf = grown;
    }
  } else {
    leaf = box;  // jumped clear of its old box
  }
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  p->stage = stage_;
  BoxChanged(leaf);
}

void SweepBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void SweepBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  // Boxes well clear of the box round the ray are passed over before the exact test; the
  // slack is far beyond the test's rounding, so it turns away nothing the test would take.
  const btVector3 reach = rayFrom.absolute();
  const btVector3 far = rayTo.absolute();
  const btScalar slack = btScalar(0.05) + btScalar(1e-4) * std::max({reach.x(), reach.y(), reach.z(), far.x(),
                                                                     far.y(), far.z()});
  btVector3 segLo = rayFrom, segHi = rayFrom;
  segLo.setMin(rayTo);
  segHi.setMax(rayTo);
  segLo -= btVector3(slack, slack, slack);
  segHi += btVector3(slack, slack, slack);
  ForEachInZ(segLo.z() + aabbMin.z(), segHi.z() + aabbMax.z(), [&](size_t i) {
    btVector3 bounds[2] = {leaves_[i].Mins() - aabbMax, leaves_[i].Maxs() - aabbMin};
    if (bounds[1].x() < segLo.x() || bounds[1].y() < segLo.y() || bounds[1].z() < segLo.z() ||
        bounds[0].x() > segHi.x() || bounds[0].y() > segHi.y() || bounds[0].z() > segHi.z())
      return;
    btScalar tmin = 1.f;
    if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, tmin, 0.f,
                   rayCallback.m_lambda_max))
      rayCallback.process(proxies_[i].get());
  });
}

void SweepBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
  const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  ForEachInZ(aabbMin.z(), aabbMax.z(), [&](size_t i) {
    if (Intersect(leaves_[i], box)) callback.process(proxies_[i].get());
  });
}

void SweepBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // A box nobody set during the stage now starting stood still for a whole one.
  stage_ = (stage_ + 1) % kStages;
  for (auto& p : proxies_) {
    if (p->stage != stage_) continue;
    leaves_[p->slot] = btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax);
    p->stage = kFixed;
    boundsStale_ = true;
    orderStale_ = true;
  }

  SortByZ();

  // New pairs: boxes that overlap, where one of them is not fixed (two fixed boxes that
  // overlap were paired before they stood still).
  rides_.resize(proxies_.size());
  for (auto& p : proxies_) rides_[p->slot] = Rides(*p);
  open_.clear();
  for (SweepProxy* p : byZ_) {
    const btDbvtVolume& leaf = leaves_[p->slot];
    const btScalar low = leaf.Mins().z();
    const bool pRides = rides_[p->slot];
    const bool pFixed = p->stage == kFixed;
    size_t kept = 0;
    for (SweepProxy* q : open_) {
      const btDbvtVolume& other = leaves_[q->slot];
      if (other.Maxs().z() < low) continue;  // ends before this box and all that follow
      open_[kept++] = q;
      if (pFixed && q->stage == kFixed) continue;
      if (!pRides && !rides_[q->slot]) continue;
      if (Intersect(leaf, other)) pairs_.addOverlappingPair(p, q);
    }
    open_.resize(kept);
    open_.push_back(p);
  }

  // Pairs whose boxes no longer overlap end (the last pair takes the slot of one removed).
  btBroadphasePairArray& pairs = pairs_.getOverlappingPairArray();
  for (int i = 0; i < pairs.size();) {
    auto* a = static_cast<SweepProxy*>(pairs[i].m_pProxy0);
    auto* b = static_cast<SweepProxy*>(pairs[i].m_pProxy1);
    if (Intersect(leaves_[a->slot], leaves_[b->slot])) {
      ++i;
    } else {
      pairs_.removeOverlappingPair(a, b, dispatcher);
    }
  }
}

void SweepBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  if (boundsStale_) {
    btDbvtVolume all = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    if (!leaves_.empty()) {
      all = leaves_.front();
      for (size_t i = 1; i < leaves_.size(); ++i) {
        const btDbvtVolume sofar = all;
        Merge(sofar, leaves_[i], all);
      }
    }
    boundsMin_ = all.Mins();
    boundsMax_ = all.Maxs();
    boundsStale_ = false;
  }
  aabbMin = boundsMin_;
  aabbMax = boundsMax_;
}

}  // namespace platform::physics_detail
