/*
 * Turns an image's rectangle into triangles. PopulateMesh tries a filled image first, then a
 * sliced one if it has a sprite, and otherwise draws a single quad, fitted to the sprite's
 * proportions on request. Fills are worked out on the unit square and mapped by At, which takes
 * position and uv from the same point, so a partial fill crops the picture instead of squeezing
 * it.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform& rt = rectTransform();
  // With the anchors together the parent's size adds nothing, so the size delta set next is the
  // whole size.
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta(sprite->size());
}

namespace {

// A point of the unit square, placed on the area; its uv follows the image (v down).
UIVertex At(const Rect& area, glm::vec2 n, glm::vec4 color) {
  return {area.min() + n * area.size(), {n.x, 1.0f - n.y}, color};
}

// Shrinks one side to match the sprite's ratio and shares the spare room by the pivot. A 200x100
// sprite in a 100x100 area has ratio 2 against 1, so the height becomes 50 and, with pivot.y 0.5,
// y rises by 25. An empty sprite or area has no usable ratio and leaves the area unchanged.
Rect AspectFitted(const Rect& area, glm::vec2 spriteSize, glm::vec2 pivot) {
  if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || area.width <= 0.0f || area.height <= 0.0f) return area;
  const float spriteRatio = spriteSize.x / spriteSize.y;
  const float areaRatio = area.width / area.height;
  Rect fitted = area;
  if (spriteRatio > areaRatio) {
    fitted.height = area.width / spriteRatio;
    fitted.y += (area.height - fitted.height) * pivot.y;
  } else {
    fitted.width = area.height * spriteRatio;
    fitted.x += (area.width - fitted.width) * pivot.x;
  }
  return fitted;
}

// Draws a fan of triangles from the centre to the start point, the corners the sweep passes and
// the end point. Amount 0.25, origin 0, clockwise: the start is -90 degrees and the sweep 90, so
// only the corner at -135 (offset 45) lies inside, giving two triangles.
void AppendRadial(std::vector<UIVertex>& out, const Rect& area, float amount, int origin, bool clockwise,
                  glm::vec4 color) {
  constexpr float kPi = 3.14159265358979f;
  const glm::vec2 centre{0.5f, 0.5f};
  // Start directions: bottom, right, top, left; clockwise turns towards smaller angles.
  static constexpr float kStartDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kStartDegrees[std::clamp(origin, 0, 3)];
  const float sweep = amount * 360.0f;
  const float sign = clockwise ? -1.0f : 1.0f;

  auto boundary = [&](float degrees) {
    const glm::vec2 d{std::cos(degrees * kPi / 180.0f), std::sin(degrees * kPi / 180.0f)};
    // Scaling by the larger component moves the point from a circle onto the square's edge: at 45
    // degrees reach is 0.5 / 0.707, which lands on the corner (1, 1).
    const float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return centre + d * reach;
  };
  auto offsetAlongSweep = [&](float degrees) {
    float off = std::fmod(sign * (degrees - start), 360.0f);
    // fmod keeps the sign of its input, so a negative offset is brought into the range from 0 to
    // 360.
    return off < 0.0f ? off + 360.0f : off;
  };

  std::vector<std::pair<float, glm::vec2>> rim;  // (offset along the sweep, point)
  rim.emplace_back(0.0f, boundary(start));
  static constexpr std::pair<float, glm::vec2> kCorners[4] = {
      {-135.0f, {0.0f, 0.0f}}, {-45.0f, {1.0f, 0.0f}}, {45.0f, {1.0f, 1.0f}}, {135.0f, {0.0f, 1.0f}}};
  for (const auto& [degrees, corner] : kCorners) {
    const float off = offsetAlongSweep(degrees);
    if (off > 0.0f && off < sweep) rim.emplace_back(off, corner);
  }
  // The corners are listed by angle, not by sweep order, so they are sorted; the start point stays
  // first.
  std::sort(rim.begin() + 1, rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  rim.emplace_back(sweep, boundary(start + sign * sweep));

  for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
    out.push_back(At(area, centre, color));
    out.push_back(At(area, rim[i].second, color));
    out.push_back(At(area, rim[i + 1].second, color));
  }
}

}  // namespace

void AppendFilled(std::vector<UIVertex>& out, const Rect& area, Image::FillMethod method, float amount, int origin,
                  bool clockwise, glm::vec4 color) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  if (method == Image::FillMethod::Radial360) {
    AppendRadial(out, area, amount, origin, clockwise, color);
    return;
  }
  // The shown part runs from 0 to amount for origin 0, and from 1 - amount to 1 for other values:
  // 0.3 with origin 1 on the x axis keeps 0.7 to 1.
  glm::vec2 lo{0.0f}, hi{1.0f};
  const int axis = method == Image::FillMethod::Horizontal ? 0 : 1;
  if (origin == 0) {
    hi[axis] = amount;
  } else {
    lo[axis] = 1.0f - amount;
  }
  const UIVertex bl = At(area, lo, color), tl = At(area, {lo.x, hi.y}, color), tr = At(area, hi, color),
                 br = At(area, {hi.x, lo.y}, color);
  out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

void AppendSliced(std::vector<UIVertex>& out, const Rect& area, glm::vec2 spriteSize, glm::vec4 border,
                  glm::vec4 color) {
  if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f) return;
  border = glm::max(border, glm::vec4(0.0f));
  // Borders that do not fit shrink together, keeping their proportions.
  const float fitX = border.x + border.z > area.width ? area.width / (border.x + border.z) : 1.0f;
  const float fitY = border.y + border.w > area.height ? area.height / (border.y + border.w) : 1.0f;
  // Borders of 30 and 30 on a width of 40 are scaled by 40 / 60 to 20 each, leaving the middle
  // column no width. The uv cuts below keep the unscaled borders, so corners shrink whole rather
  // than losing a part.
  const float xs[4] = {area.xMin(), area.xMin() + border.x * fitX, area.xMax() - border.z * fitX, area.xMax()};
  const float ys[4] = {area.yMin(), area.yMin() + border.y * fitY, area.yMax() - border.w * fitY, area.yMax()};
  const float us[4] = {0.0f, border.x / spriteSize.x, 1.0f - border.z / spriteSize.x, 1.0f};
  const float vs[4] = {1.0f, 1.0f - border.y / spriteSize.y, border.w / spriteSize.y, 0.0f};  // v = 0 at the top
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // A zero border or a squeezed-out middle gives a patch without area, which is skipped.
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
      // Rows go upwards while v falls, so the next row's v is the smaller one.
      AppendQuad(out, Rect::MinMax({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}),
                 Rect::MinMax({us[col], vs[row + 1]}, {us[col + 1], vs[row]}), color);
    }
}

void Image::PopulateMesh(std::vector<UIVertex>& out) const {
  const RectTransform& rt = rectTransform();
  Rect area = rt.rect();
  if (type == Type::Filled) {
    AppendFilled(out, area, fillMethod, fillAmount, fillOrigin, fillClockwise, drawColor());
    return;
  }
  if (type == Type::Sliced && sprite) {
    AppendSliced(out, area, sprite->size(), sliceBorder, drawColor());
    return;
  }
  if (preserveAspect && sprite) area = AspectFitted(area, sprite->size(), rt.pivot());
  AppendQuad(out, area, Rect{0.0f, 0.0f, 1.0f, 1.0f}, drawColor());
}

}  // namespace engine
