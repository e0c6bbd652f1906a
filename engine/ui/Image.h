#pragma once
// Image: a sprite (or a plain colour when it has none) stretched over its rectangle. A sliced
// image keeps its sprite's borders (sliceBorder, in sprite pixels, one canvas unit each) at
// their size and stretches only the middle, so rounded panels keep round corners at any size.
// A filled image shows only part of itself: fillAmount (0 to 1) of it from one edge
// (horizontal, vertical) or as a sector swept around the centre (radial).
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// fillOrigin values per method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// Clamped to [0, 1] when drawn.
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  int fillOrigin = 0;
  /// Simple images: keep the sprite's proportions inside the rectangle.
  bool preserveAspect = false;
  /// Sliced images: the sprite's borders in pixels (left, bottom, right, top).
  glm::vec4 sliceBorder{0.0f};

  /// Sizes the rectangle to the sprite's pixel size (the anchors close to one point).
  void SetNativeSize();

  void PopulateMesh(std::vector<UIVertex>& out) const override;
  std::shared_ptr<Sprite> mainTexture() const override { return sprite; }
};

/// The fill geometry on the unit square, mapped onto `area`: triangles for the part that a
/// fill of `amount` shows. Exposed for tests and for other graphics.
void AppendFilled(std::vector<UIVertex>& out, const Rect& area, Image::FillMethod method, float amount, int origin,
                  bool clockwise, glm::vec4 color);

/// Nine patches: corners at the border size (shrunk evenly when the area is too small for
/// them), edges stretched along one axis, the middle along both. `spriteSize` in pixels.
void AppendSliced(std::vector<UIVertex>& out, const Rect& area, glm::vec2 spriteSize, glm::vec4 border,
                  glm::vec4 color);

}  // namespace engine
