/*
 * Places a block inside a rectangle by its alignment, with y growing upwards.
 */
#include "engine/ui/Text.h"

namespace engine {

Rect AlignInRect(const Rect& area, glm::vec2 size, TextAnchor alignment) {
  const int index = static_cast<int>(alignment);
  // MiddleRight is index 5: 5 % 3 = 2 gives column 1, 5 / 3 = 1 gives row 0.5.
  const float column = static_cast<float>(index % 3) * 0.5f;    // 0 left, .5 centre, 1 right
  const float row = 1.0f - static_cast<float>(index / 3) * 0.5f;  // 1 upper, .5 middle, 0 lower
  return {area.x + (area.width - size.x) * column, area.y + (area.height - size.y) * row, size.x, size.y};
}

}  // namespace engine
