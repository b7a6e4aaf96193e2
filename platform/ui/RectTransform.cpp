/*
 * Turns anchors, pivot, sizeDelta and anchored position into a local rectangle and a Transform
 * position, and converts between screen points and local points. Sizes are computed on demand from
 * the parent's rect(), while the position lives on the Transform and is reconciled by Sync. The
 * mutable anchored_, written_ and synced_ carry that reconciliation, so const queries may move the
 * Transform. A rectangle with a driver_ leaves both to that canvas's Refresh().
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
Vector2 Lerp2(const Vector2& a, const Vector2& b, const Vector2& t) {
  return a + (b - a) * t;
}
}  // namespace

// Reading anchoredPosition() first settles a pending Transform move against the old anchors. After
// the change, such a move would be measured from the wrong reference point. The other anchor,
// pivot and size setters follow the same order.
void RectTransform::set_anchorMin(const Vector2& v) {
  anchored_ = anchoredPosition();
  anchorMin_ = v;
  Sync();
}
void RectTransform::set_anchorMax(const Vector2& v) {
  anchored_ = anchoredPosition();
  anchorMax_ = v;
  Sync();
}
void RectTransform::set_pivot(const Vector2& v) {
  anchored_ = anchoredPosition();
  pivot_ = v;
  Sync();
}
void RectTransform::set_sizeDelta(const Vector2& v) {
  anchored_ = anchoredPosition();
  sizeDelta_ = v;
  Sync();
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchored_;
}

void RectTransform::set_anchoredPosition(const Vector2& v) {
  Sync();
  anchored_ = v;
  explicitPosition_ = true;
  Sync();
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - sizeDelta_ * pivot_;
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, sizeDelta
// 100 and position 0, offsetMin is -50; setting -30 gives offset 20, size 80 and position 10, so
// offsetMax stays at 50.
void RectTransform::set_offsetMin(const Vector2& v) {
  Vector2 offset = v - offsetMin();
  Vector2 size = sizeDelta_ - offset;
  Vector2 pos = anchoredPosition() + offset * (Vector2(1, 1) - pivot_);
  sizeDelta_ = size;
  set_anchoredPosition(pos);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_);
}

void RectTransform::set_offsetMax(const Vector2& v) {
  Vector2 offset = v - offsetMax();
  Vector2 size = sizeDelta_ + offset;
  Vector2 pos = anchoredPosition() + offset * pivot_;
  sizeDelta_ = size;
  set_anchoredPosition(pos);
}

// The anchors' span already supplies part of the size, so sizeDelta gets the rest: 300 wide in a
// 400 wide parent with anchors 0 to 1 gives -100. Without a parent rectangle the span counts as
// zero.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect pr = ParentLocalRect();
  Vector2 sd = sizeDelta_;
  if (axis == Axis::Horizontal) {
    sd.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  } else {
    sd.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  }
  set_sizeDelta(sd);
}

RectTransform* RectTransform::parentRect() const {
  Transform* t = transform();
  Transform* p = t ? t->parent() : nullptr;
  if (!p) return nullptr;
  // The cached result holds while the parent Transform is the same and the found component is
  // alive. A null result is looked up again on each call, so a RectTransform added to the parent
  // later is still found.
  if (p == parentSeen_)
    if (RectTransform* r = parentRect_.get(); r && !r->destroyRequested()) return r;
  RectTransform* r = p->GetComponent<RectTransform>();
  parentSeen_ = p;
  parentRect_.Reset(r);
  return r;
}

Rect RectTransform::ParentLocalRect() const {
  if (RectTransform* p = parentRect()) return p->rect();
  return {};
}

Rect RectTransform::rect() const {
  if (driver_) driver_->Refresh();
  return RectWithin(ParentLocalRect());
}

Rect RectTransform::RectWithin(const Rect& pr) const {
  float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// The pivot is applied per axis. In a parent spanning -200 to 200, anchors 0.25 and 0.75 lie at
// -100 and 100; pivot 0 refers to -100 and pivot 0.5 to 0.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  Vector2 pmin{pr.x, pr.y}, psize{pr.width, pr.height};
  Vector2 aMin = pmin + psize * anchorMin_;
  Vector2 aMax = pmin + psize * anchorMax_;
  return Lerp2(aMin, aMax, pivot_);
}

void RectTransform::Sync() const {
  if (driver_) {
    driver_->Refresh();
    return;
  }
  if (transform()) SyncWithin(ParentLocalRect());
}

void RectTransform::SyncWithin(const Rect& parent) const {
  if (driver_) {
    driver_->Refresh();
    return;
  }
  Transform* t = transform();
  if (!t) return;
  Vector2 ref = AnchorReference(parent);
  Vector3 lp = t->localPosition();
  // Before the first sync, the Transform's position is adopted unless an anchored position was
  // given explicitly; then the given one wins.
  if (synced_) {
    // Someone moved the transform since we last placed it: that is the new position.
    if (lp.x != written_.x || lp.y != written_.y) anchored_ = Vector2(lp.x, lp.y) - ref;
  } else if (!explicitPosition_) {
    anchored_ = Vector2(lp.x, lp.y) - ref;
  }
  // After a parent resize, lp still equals written_, so anchored_ is kept and only the reference
  // moves. With reference 200 and anchored -20, x is 180; when the reference becomes 300, x
  // becomes 280.
  Vector2 want = ref + anchored_;
  if (lp.x != want.x || lp.y != want.y) t->set_localPosition({want.x, want.y, lp.z});
  written_ = want;
  synced_ = true;
}

// A world matrix depends on the position of each ancestor, so the whole chain is placed, from the
// root end down. The chain stops at the first parent without a RectTransform.
void RectTransform::SyncChain() const {
  std::vector<const RectTransform*> chain;
  for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

void RectTransform::OnActivated() {
  Sync();
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = {r.x, r.y, 0};
  out[1] = {r.x, r.y + r.height, 0};
  out[2] = {r.x + r.width, r.y + r.height, 0};
  out[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  SyncChain();
  GetLocalCorners(out);
  Transform* t = transform();
  // Without a Transform the corners stay in local space.
  if (!t) return;
  Matrix4x4 m = t->localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(out[i], 1.f));
}

Rect RectTransform::GetScreenRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float h = static_cast<float>(Screen::height());
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, c[i].x);
    maxX = std::max(maxX, c[i].x);
    minY = std::min(minY, c[i].y);
    maxY = std::max(maxY, c[i].y);
  }
  // World y grows upwards, so the top edge is the screen height minus maxY: corners from y 900 to
  // 1000 on a 1080 high screen give y 80, height 100.
  return {minX, h - maxY, maxX - minX, maxY - minY};
}

Canvas* RectTransform::rootCanvas() const {
  GameObject* go = gameObject();
  Canvas* found = nullptr;
  // The walk goes on to the top after a hit, so the outermost canvas wins.
  for (GameObject* g = go; g; g = g->parentObject())
    if (Canvas* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              Vector2& localPoint) {
  // On failure localPoint is left untouched.
  if (!rect || !rect->transform()) return false;
  rect->SyncChain();
  Matrix4x4 inv = rect->transform()->worldToLocalMatrix();
  Vector4 p = inv * Vector4(screenPoint.x, screenPoint.y, 0, 1);
  localPoint = {p.x, p.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        const Vector2& screenPoint) {
  // Testing in local space keeps the answer right for rotated and scaled rectangles. Points on the
  // edges count as inside.
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  Rect r = rect->rect();
  return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace platform
