#pragma once
// The broadphase of the physics world: which collider boxes are near enough to be looked at
// more closely, and which boxes a ray or a query box passes.
//
// The scrolling world moves every static collider every frame. Bullet's tree broadphase pays
// for each such move with a removal from its tree and a new insertion, and the road has a
// hundred of them. This one keeps the very boxes the tree keeps (a box that moves out of its
// fattened box is fattened again by the same margin, one that stood still a whole step is cut
// back to its exact box) and finds the same pairs from them by a sweep along z, where the road
// lies. The order pairs are found and rays are answered in differs, and a pair ends in the
// step its boxes part (the tree ends a share of such pairs each step, so one could linger a
// step or two without a contact).
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace platform::physics_detail {

struct SweepProxy : btBroadphaseProxy {
  using btBroadphaseProxy::btBroadphaseProxy;
  int stage = 0;    // the stage it was last set in, or SweepBroadphase::kFixed
  size_t slot = 0;  // in the proxy list and the list of boxes
};

class SweepBroadphase : public btBroadphaseInterface {
 public:
  // A box set in one of two stages in turn; one not set for a whole stage is fixed.
  static constexpr int kStages = 2;
  static constexpr int kFixed = kStages;

  SweepBroadphase() = default;
  ~SweepBroadphase() override;
  SweepBroadphase(const SweepBroadphase&) = delete;
  SweepBroadphase& operator=(const SweepBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  // Starts the next stage, then makes the pairs those of the boxes that overlap.
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  // The union of all boxes (a point at the origin when there are none).
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  int stage() const { return stage_; }
  // The box pairs are found with: the exact box grown by the margin when it last moved out of
  // the one before.
  const btDbvtVolume& leafOf(const btBroadphaseProxy* proxy) const {
    return leaves_[static_cast<const SweepProxy*>(proxy)->slot];
  }
  static int StageOf(const btBroadphaseProxy* proxy) { return static_cast<const SweepProxy*>(proxy)->stage; }

 private:
  // A box was placed or changed: the bounds and the order are worked out again when asked.
  void BoxChanged(const btDbvtVolume& leaf);
  void SortByZ();
  // Calls `fn` with the slot of every box whose z span may overlap [low, high] (every box
  // when the span is not finite).
  template <class Fn>
  void ForEachInZ(btScalar low, btScalar high, Fn&& fn);

  btHashedOverlappingPairCache pairs_;
  std::vector<std::unique_ptr<SweepProxy>> proxies_;
  std::vector<btDbvtVolume> leaves_;  // by slot, side by side for the scans
  std::vector<SweepProxy*> byZ_;      // sorted by the low z of their boxes at each step
  std::vector<SweepProxy*> open_;     // scratch of the sweep: boxes it has not passed yet
  std::vector<char> rides_;           // scratch of the sweep, by slot
  bool orderStale_ = true;
  btScalar longest_ = 0;  // at least the longest z span of any box
  int stage_ = 0;
  int lastId_ = 0;
  mutable bool boundsStale_ = true;
  mutable btVector3 boundsMin_{0, 0, 0}, boundsMax_{0, 0, 0};
};

}  // namespace platform::physics_detail
