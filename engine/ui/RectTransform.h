#pragma once
// RectTransform: the layout rectangle of a canvas element, placed relative to its parent's
// rectangle by anchors, a pivot, an anchored position and a size delta.
//
//   rect size          = parent size * (anchorMax - anchorMin) + sizeDelta
//   anchor reference   = parent min + parent size * lerp(anchorMin, anchorMax, pivot)
//   localPosition.xy   = anchor reference + anchoredPosition
//
// The position itself lives in the object's Transform (component 0), so moving or tweening the
// Transform moves the element and anchoredPosition reads the new place. When the parent's
// rectangle changes (a resize, new anchors or size upstream) the element keeps its
// anchoredPosition: the Transform is shifted by the change of the anchor reference. After a
// change of parent the element keeps its Transform's local position instead.
//
// rect() is cached: it is computed again only after a layout field of any element, or the
// hierarchy, has changed (see engine/core/SceneRevision.h), with the same floats.
//
// Local space has the pivot at the origin; rect() is in that space. World corners go through
// the Transform's matrices, so scale and rotation of any ancestor apply.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 value);
  void SetAnchorMax(glm::vec2 value);
  /// Anchors both corners at one point of the parent.
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  /// Keeps anchoredPosition, so the rectangle moves around the new pivot.
  void SetPivot(glm::vec2 value);
  void SetSizeDelta(glm::vec2 value);

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 value);
  glm::vec3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(glm::vec3 value);

  /// Lower-left corner relative to the lower-left anchor; upper-right corner relative to the
  /// upper-right anchor. Setting one moves that edge only.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;
  void SetOffsetMin(glm::vec2 value);
  void SetOffsetMax(glm::vec2 value);

  /// The Transform's local position, kept in step with the parent's rectangle.
  glm::vec3 localPosition() const;
  void SetLocalPosition(glm::vec3 value);

  /// The rectangle in local space (pivot at the origin).
  Rect rect() const;
  /// Makes the rectangle `size` wide or high along `axis` without touching the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// Corners in local and in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> GetLocalCorners() const;
  std::array<glm::vec3, 4> GetWorldCorners() const;
  void GetWorldCorners(glm::vec3 (&corners)[4]) const;

  /// The RectTransform of the parent object, if it has one.
  RectTransform* parentRect() const;

  /// Brings the Transform's position in line with the parent's current rectangle. The
  /// getters above and the canvas do this themselves; exposed for code that reads the
  /// Transform directly right after changing an ancestor's layout.
  void SyncWithParent() const;

  void Awake() override { SyncWithParent(); }

 private:
  void SyncDescendants() const;
  /// Syncs the chain of rectangles from the root down to this one.
  void SyncChain() const;
  glm::vec2 AnchorReference() const;
  Rect ParentRect() const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};

  // The anchor reference the Transform's position was last placed against, and under which
  // parent. Mutable: reading a layout brings it up to date.
  mutable glm::vec2 appliedReference_{0.0f};
  mutable const Transform* appliedParent_ = nullptr;
  mutable bool placed_ = false;

  // The cached rect() and the revisions it was computed at.
  mutable Rect rect_{};
  mutable std::uint64_t rectHierarchy_ = 0;
  mutable std::uint64_t rectLayout_ = 0;
};

/// The object's RectTransform, added first if it has none.
RectTransform& RequireRectTransform(GameObject& object);

/// Whether the screen point (pixels, bottom-left origin) lies inside the element's rectangle as
/// drawn on a screen-space canvas. A rectangle scaled to nothing contains no point.
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint);
/// Whether p lies inside the convex quad of four corners (in order around it); a quad with no
/// area contains nothing. Only x and y are used.
bool PointInQuad(const std::array<glm::vec3, 4>& corners, glm::vec2 p);

}  // namespace engine
