#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class Space { World, Self };

class Transform : public Component {
 public:
  // Local pose (relative to the parent).
  const Vector3& localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& p) {
    localPosition_ = p;
    LocalChanged();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    LocalChanged();
  }
  const Vector3& localScale() const { return localScale_; }
  void set_localScale(const Vector3& s) {
    localScale_ = s;
    LocalChanged();
  }
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void set_localEulerAngles(const Vector3& e) {
    localRotation_ = math::Euler(e);
    LocalChanged();
  }

  // World pose.
  Vector3 position() const;
  void set_position(const Vector3& p);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void set_eulerAngles(const Vector3& e) { set_rotation(math::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  void set_forward(const Vector3& f) { set_rotation(math::LookRotation(f)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0)) {
    LookAt(target.position(), worldUp);
  }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_position(p);
    set_rotation(q);
  }

  // Hierarchy.
  Transform* parent() const;
  // Moves this object under `parent` (null: to the scene root). With worldPositionStays the
  // world pose is kept, otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void set_parent(Transform* p) { SetParent(p, true); }
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;  // true for itself too
  // Path lookup among descendants ("Body/Wheel"); direct children only for a plain name.
  Transform* Find(std::string_view path) const;
  // Depth-first, pre-order search among all descendants by exact name.
  Transform* FindDeep(std::string_view name) const;
  void DetachChildren();

  // Differs from the value last read once this transform or an ancestor has changed since,
  // so a system mirroring poses (physics) can tell cheaply that nothing moved.
  uint32_t worldVersion() const {
    if (!cached_) Watch();
    return worldVersion_;
  }
  // Counts the changes to any watched transform on this thread: while it stands still, no
  // world version anyone has read has moved.
  static uint64_t changeCount();
  // Moves on whenever this transform's own local pose or its parent is set (not when an
  // ancestor changes), so a mirror can tell which level of a hierarchy moved.
  uint32_t localVersion() const { return localVersion_; }

 private:
  // The world pose is derived on demand and kept until this transform or an ancestor changes.
  // A stale transform has stale descendants, so marking stops at one already stale.
  // Any bit set means a change must be passed on to the descendants; a transform with none
  // has none below it either.
  enum : uint8_t { kWorld = 1, kInverse = 2, kInverseRotation = 4, kWatched = 8 };
  void Changed();
  // The local pose changed: its matrix is worked out again (a parent that moves keeps it).
  void LocalChanged() {
    ++localVersion_;
    localValid_ = false;
    Changed();
  }
  void UpdateWorld() const;
  void Watch() const;
  Quaternion InverseRotation() const;
  const Matrix4x4& world() const {
    if (!(cached_ & kWorld)) UpdateWorld();
    return world_;
  }

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};

  mutable Matrix4x4 world_{1.f};
  mutable Matrix4x4 worldInverse_{1.f};
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Quaternion worldRotationInverse_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable Matrix4x4 local_{1.f};
  mutable uint32_t worldVersion_ = 0;
  uint32_t localVersion_ = 0;
  mutable uint8_t cached_ = 0;
  mutable bool localValid_ = false;
};

}  // namespace platform
