#pragma once
// Text: a label drawn in its rectangle with the default font (or a font file given by
// resource path). The renderer rasterises the string; the layout rules (wrapping at the
// rectangle's width, placement by alignment) are here so they can be tested without a screen.
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  std::string text;
  /// In canvas units; the renderer multiplies by the canvas scale for crisp pixels.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Break lines at the rectangle's width (otherwise a line runs on past it).
  bool wrap = true;
  /// A font file below the assets folder ("fonts/Title.ttf"); empty for the default font.
  std::string font;

  /// Text is drawn from a rasterised string, not from PopulateMesh.
  void PopulateMesh(std::vector<UIVertex>&) const override {}
};

/// Where a block of `size` goes inside `area` for an alignment (may stick out of the area).
Rect AlignInRect(const Rect& area, glm::vec2 size, TextAnchor alignment);

}  // namespace engine
