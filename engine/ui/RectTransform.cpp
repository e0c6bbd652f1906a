/*
 * Computes element rectangles on demand and keeps each Transform's position in step with its
 * parent's rectangle. The Transform holds the full position, and the anchor reference it was last
 * placed against is remembered beside it, so a sync only adds the difference when that reference
 * moves. Position getters and setters sync first; a layout setter then stores its fields, raises
 * the layout revision so cached rectangles go stale, and syncs the descendants last.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

// Any element's layout field changed: every cached rectangle below it may be stale, and
// rectangles are cheap to compute again.
void LayoutChanged() { revision::LayoutChanged(); }

}  // namespace

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Without a parent rectangle the result is all zeros, so size comes from sizeDelta alone and the
// anchor reference is the origin.
Rect RectTransform::ParentRect() const {
  const RectTransform* parent = parentRect();
  return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
  if (rectHierarchy_ == revision::hierarchy && rectLayout_ == revision::layout) return rect_;
  const glm::vec2 parentSize = ParentRect().size();
  // With a parent 800 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 780; a pivot of
  // 0.5 then puts x at -390.
  const glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  rectHierarchy_ = revision::hierarchy;
  rectLayout_ = revision::layout;
  return rect_;
}

// Example: a centred parent 800 wide has its minimum at -400, so anchors 0.25 and 0.75 with pivot
// 0 give -400 + 800 * 0.25 = -200.
glm::vec2 RectTransform::AnchorReference() const {
  const Rect parent = ParentRect();
  return parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::SyncWithParent() const {
  const Transform* parent = transform().parent();
  const glm::vec2 reference = AnchorReference();
  if (!placed_ || parent != appliedParent_) {
    // First placement, or a new parent: the Transform's position stands as it is.
    placed_ = true;
    appliedParent_ = parent;
    appliedReference_ = reference;
    return;
  }
  if (reference == appliedReference_) return;
  glm::vec3 p = transform().localPosition();
  // If the parent grows from 800 to 1000 wide, an element anchored at its right edge sees the
  // reference go from 400 to 500: position 380 becomes 480 and the anchored offset stays -20.
  p.x += reference.x - appliedReference_.x;
  p.y += reference.y - appliedReference_.y;
  transform().SetLocalPosition(p);
  appliedReference_ = reference;
}

// A child without a RectTransform ends the descent: elements below it have no parent rectangle, so
// a change up here cannot move their reference.
void RectTransform::SyncDescendants() const {
  const Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    if (const RectTransform* child = t.GetChild(i)->gameObject().GetComponent<RectTransform>()) {
      child->SyncWithParent();
      child->SyncDescendants();
    }
  }
}

glm::vec3 RectTransform::anchoredPosition3D() const {
  SyncWithParent();
  const glm::vec3 p = transform().localPosition();
  return {p.x - appliedReference_.x, p.y - appliedReference_.y, p.z};
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 value) {
  // Makes appliedReference_ current before it is added; with a stale one, the next sync would
  // shift the value just set.
  SyncWithParent();
  transform().SetLocalPosition({appliedReference_.x + value.x, appliedReference_.y + value.y, value.z});
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(anchoredPosition3D()); }

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
  // Syncing alters only x and y, so z can be read before it.
  SetAnchoredPosition3D({value.x, value.y, transform().localPosition().z});
}

glm::vec3 RectTransform::localPosition() const {
  SyncWithParent();
  return transform().localPosition();
}

void RectTransform::SetLocalPosition(glm::vec3 value) {
  // A pending parent shift is settled before the write, or it would be added to the new position
  // later.
  SyncWithParent();
  transform().SetLocalPosition(value);
}

namespace {

// Changes layout fields while the anchored position stays; the element and its descendants
// are placed again afterwards.
template <class Change>
void Relayout(RectTransform& self, Change change) {
  // Read while the old anchors and pivot still apply; after the change the same Transform position
  // would give a different offset.
  const glm::vec3 anchored = self.anchoredPosition3D();
  change();
  LayoutChanged();
  self.SetAnchoredPosition3D(anchored);
}

}  // namespace

void RectTransform::SetAnchorMin(glm::vec2 value) {
  if (value == anchorMin_) return;
  Relayout(*this, [&] { anchorMin_ = value; });
  SyncDescendants();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
  if (value == anchorMax_) return;
  Relayout(*this, [&] { anchorMax_ = value; });
  SyncDescendants();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  Relayout(*this, [&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
  SyncDescendants();
}

void RectTransform::SetPivot(glm::vec2 value) {
  if (value == pivot_) return;
  Relayout(*this, [&] { pivot_ = value; });
  SyncDescendants();
}

// The element's own anchor reference does not depend on sizeDelta, so its position stays and only
// descendants need placing again.
void RectTransform::SetSizeDelta(glm::vec2 value) {
  if (value == sizeDelta_) return;
  sizeDelta_ = value;
  LayoutChanged();
  SyncDescendants();
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// The pivot's share of the change goes into the position so the opposite edge stays. With size
// 100, pivot 0.5 and position 0, moving the minimum from -50 to -70 gives size 120 and position
// -10; the maximum is still 50.
void RectTransform::SetOffsetMin(glm::vec2 value) {
  const glm::vec2 offset = value - offsetMin();
  const glm::vec2 anchored = anchoredPosition() + offset * (glm::vec2(1.0f) - pivot_);
  sizeDelta_ -= offset;
  LayoutChanged();
  SetAnchoredPosition(anchored);
  SyncDescendants();
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
  const glm::vec2 offset = value - offsetMax();
  // Must be computed before sizeDelta_ changes, since offsetMax() depends on it.
  const glm::vec2 anchored = anchoredPosition() + offset * pivot_;
  sizeDelta_ += offset;
  LayoutChanged();
  SetAnchoredPosition(anchored);
  SyncDescendants();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  glm::vec2 delta = sizeDelta_;
  // Solves the size formula in rect() for sizeDelta: a size of 300 in a parent 800 wide with
  // anchors 0.25 and 0.75 needs 300 - 400 = -100.
  delta[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {glm::vec3(r.xMin(), r.yMin(), 0.0f), glm::vec3(r.xMin(), r.yMax(), 0.0f), glm::vec3(r.xMax(), r.yMax(), 0.0f),
          glm::vec3(r.xMax(), r.yMin(), 0.0f)};
}

// Recurses to the topmost rectangle first, then syncs on the way back; a parent without a
// RectTransform ends the chain.
void RectTransform::SyncChain() const {
  if (const RectTransform* parent = parentRect()) parent->SyncChain();
  SyncWithParent();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  // Every ancestor's position must be current before the matrices are read: top down.
  SyncChain();
  const glm::mat4& toWorld = transform().localToWorldMatrix();
  std::array<glm::vec3, 4> corners = GetLocalCorners();
  for (glm::vec3& c : corners) c = glm::vec3(toWorld * glm::vec4(c, 1.0f));
  return corners;
}

void RectTransform::GetWorldCorners(glm::vec3 (&corners)[4]) const {
  const auto world = GetWorldCorners();
  for (int i = 0; i < 4; ++i) corners[i] = world[static_cast<std::size_t>(i)];
}

RectTransform& RequireRectTransform(GameObject& object) {
  if (RectTransform* existing = object.GetComponent<RectTransform>()) return *existing;
  return *object.AddComponent<RectTransform>();
}

namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

bool PointInQuad(const std::array<glm::vec3, 4>& corners, glm::vec2 p) {
  // Convex quad (an affine image of a rectangle): the point is on the same side of all edges.
  const float area = Cross(glm::vec2(corners[2] - corners[0]), glm::vec2(corners[3] - corners[1]));
  // The cross product of the diagonals is twice the signed area. In a quad collapsed to a point
  // each side value below is zero, so without this test every point would count as inside.
  if (std::abs(area) < 1e-9f) return false;
  bool positive = false, negative = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const glm::vec2 a(corners[i]);
    const glm::vec2 b(corners[(i + 1) % 4]);
    const float side = Cross(b - a, p - a);
    if (side > 0.0f) positive = true;
    if (side < 0.0f) negative = true;
  }
  // Points on an edge give zero and set neither flag, so edges count as inside; either winding
  // order works.
  return !(positive && negative);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint) {
  // World x and y are compared with pixels directly, with no camera conversion.
  return PointInQuad(rect.GetWorldCorners(), screenPoint);
}

}  // namespace engine
