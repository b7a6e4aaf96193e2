/*
 * Keeps each object's local pose and derives its world pose from the parent chain on demand,
 * caching the result. A change clears the cached flags of the object and its descendants, and the
 * next read rebuilds what it needs. World-space setters convert into the parent's space and store
 * only local values. The hierarchy itself lives in GameObject: a parent's child list or a scene's
 * root list owns each object, and reparenting or reordering moves that ownership between or within
 * lists.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace platform {

Transform* Transform::parent() const {
  GameObject* p = gameObject_ ? gameObject_->parent_ : nullptr;
  return p ? p->transform() : nullptr;
}

namespace {
thread_local uint64_t t_changes = 0;
}  // namespace

uint64_t Transform::changeCount() {
  return t_changes;
}

void Transform::Changed() {
  // A node with no flags has no flagged descendants, because computing or watching a child also
  // flags its ancestors. The walk can therefore stop here, and several changes between two reads
  // count as one.
  if (!cached_) return;
  cached_ = 0;
  ++worldVersion_;
  ++t_changes;
  if (!gameObject_) return;
  for (auto& ch : gameObject_->children_)
    if (Transform* t = ch->transform()) t->Changed();
}

// Each term is composed exactly as when it was worked out on every read (parent's value
// first), so cached poses are bit for bit what an uncached walk gives.
void Transform::UpdateWorld() const {
  if (!localValid_) {
    local_ = math::TRS(localPosition_, localRotation_, localScale_);
    localValid_ = true;
  }
  const Matrix4x4& local = local_;
  if (const Transform* p = parent()) {
    // p->world() has to run first: it brings the parent's cache up to date, and the lines below
    // read the parent's cached fields directly.
    world_ = p->world() * local;
    worldPosition_ = Vector3(p->world_ * Vector4(localPosition_, 1.f));
    worldRotation_ = p->worldRotation_ * localRotation_;
    // Scales multiply per axis and ignore rotation, so under a rotated parent with uneven scale
    // this only approximates what the matrix does.
    worldScale_ = p->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  cached_ |= kWorld;
}

// Flags a pose nobody has read yet, so that the next Changed() doesn't return early but raises
// worldVersion_. That change clears the flag again, so watching lasts for one change. The climb
// ends at the first flagged ancestor, since those above it are flagged already.
void Transform::Watch() const {
  for (const Transform* t = this; t && !t->cached_; t = t->parent()) t->cached_ = kWatched;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  return world();
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  // Brings world_ up to date before it is inverted. Changed() zeroes all flags together, so a
  // cached inverse never outlives its matrix.
  world();
  if (!(cached_ & kInverse)) {
    worldInverse_ = glm::inverse(world_);
    cached_ |= kInverse;
  }
  return worldInverse_;
}

Vector3 Transform::position() const {
  world();
  return worldPosition_;
}

void Transform::set_position(const Vector3& pos) {
  Transform* p = parent();
  // With an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored as
  // (2, 0, 0).
  localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
  LocalChanged();
}

Quaternion Transform::rotation() const {
  world();
  return worldRotation_;
}

void Transform::set_rotation(const Quaternion& q) {
  Transform* p = parent();
  localRotation_ = glm::normalize(p ? p->InverseRotation() * q : q);
  LocalChanged();
}

Vector3 Transform::lossyScale() const {
  world();
  return worldScale_;
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return InverseRotation() * d;
}

Quaternion Transform::InverseRotation() const {
  world();
  if (!(cached_ & kInverseRotation)) {
    worldRotationInverse_ = glm::inverse(worldRotation_);
    cached_ |= kInverseRotation;
  }
  return worldRotationInverse_;
}

Vector3 Transform::TransformPoint(const Vector3& pt) const {
  return Vector3(world() * Vector4(pt, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& pt) const {
  return Vector3(worldToLocalMatrix() * Vector4(pt, 1.f));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  return Vector3(localToWorldMatrix() * Vector4(v, 0.f));
}

void Transform::Translate(const Vector3& d, Space space) {
  if (space == Space::Self) {
    set_position(position() + TransformDirection(d));
  } else {
    set_position(position() + d);
  }
}

void Transform::Rotate(const Vector3& e, Space space) {
  Quaternion q = math::Euler(e);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  // Normalizing keeps rounding errors from building up over repeated turns.
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * q);
    LocalChanged();
  } else {
    set_rotation(q * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * math::AngleAxis(degrees, axis));
    LocalChanged();
  } else {
    set_rotation(math::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 dir = worldPoint - position();
  // A target at the object's own position gives no direction, so the rotation is left as it was.
  if (glm::length(dir) < 1e-9f) return;
  set_rotation(math::LookRotation(dir, worldUp));
}

namespace {
// The list that owns `go`: its parent's children or its scene's roots.
std::vector<std::unique_ptr<GameObject>>* OwnerList(GameObject* go, GameObject* parent, Scene* scene) {
  // The parent is tested first: a child is owned by its parent's list, and only an object without
  // a parent sits in the scene's roots.
  if (parent) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&parent->children());
  if (scene) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&scene->roots());
  (void)go;
  return nullptr;
}
}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject_;
  if (!go) return;
  if (newParent == parent()) return;
  // IsChildOf() also returns true for the object itself, so self-parenting is refused too. A cycle
  // would make the upward walks in root() and IsChildOf() endless.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("SetParent: cannot parent '" + go->name + "' under its own descendant");
    return;
  }
  // The world pose must be read before the links change; afterwards it would be computed under the
  // new parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();

  auto* from = OwnerList(go, go->parent_, go->scene_);
  if (!from) return;
  auto it = std::find_if(from->begin(), from->end(), [go](const auto& p) { return p.get() == go; });
  if (it == from->end()) return;
  // Ownership is taken out before the erase, which would otherwise destroy the object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from->erase(it);

  GameObject* np = newParent ? newParent->gameObject() : nullptr;
  Scene* scene = np ? np->scene_ : go->scene_;
  go->parent_ = np;
  LocalChanged();  // the world pose now hangs off another parent
  auto* to = OwnerList(go, np, scene);
  to->push_back(std::move(self));
  go->SetSceneRecursive(scene);

  if (worldPositionStays) {
    set_position(wp);
    set_rotation(wr);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
    // World scale 2 under a parent of scale 4 becomes local 0.5. An axis where the parent's scale
    // is 0 can't be divided and keeps the world value.
    localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
    LocalChanged();
  }
  go->RefreshActivity();
}

int Transform::childCount() const {
  return gameObject_ ? static_cast<int>(gameObject_->children_.size()) : 0;
}

Transform* Transform::GetChild(int index) const {
  if (!gameObject_ || index < 0 || index >= childCount()) return nullptr;
  return gameObject_->children_[index]->transform();
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject_;
  if (!go) return 0;
  auto* list = OwnerList(go, go->parent_, go->scene_);
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == go) return static_cast<int>(i);
  // An object missing from its list also reports 0, the same as a first sibling.
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject_;
  if (!go) return;
  auto* list = OwnerList(go, go->parent_, go->scene_);
  if (!list || list->empty()) return;
  int cur = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (cur == index) return;
  std::unique_ptr<GameObject> self = std::move((*list)[cur]);
  list->erase(list->begin() + cur);
  // The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B,
  // C, A, D. The clamp to size - 1 keeps the insertion point within the shortened list.
  list->insert(list->begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() {
  GameObject* go = gameObject_;
  if (!go) return;
  auto* list = OwnerList(go, go->parent_, go->scene_);
  if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty segments are skipped, so "a//b" and "/a/b" both match "a/b", and an empty path returns
    // this transform.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (int i = 0; i < cur->childCount(); ++i) {
      Transform* ch = cur->GetChild(i);
      if (ch->gameObject()->name == part) {
        // Only the first child of that name is followed; if the rest of the path fails under it,
        // later namesakes are not tried.
        next = ch;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

// Searches depth first and excludes this transform, so a match deep under the first child wins
// over a direct second child.
Transform* Transform::FindDeep(std::string_view name) const {
  for (int i = 0; i < childCount(); ++i) {
    Transform* ch = GetChild(i);
    if (ch->gameObject()->name == name) return ch;
    if (Transform* t = ch->FindDeep(name)) return t;
  }
  return nullptr;
}

void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(0)->SetParent(nullptr, true);
}

}  // namespace platform
