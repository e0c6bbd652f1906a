#pragma once
// CanvasScaler: how a screen-space canvas maps its units to screen pixels. With
// ScaleWithScreenSize the canvas behaves as if the screen had the reference resolution, blending
// between matching its width (0) and its height (1) in logarithmic space, so a screen twice as
// wide and half as high as the reference gives a scale of 1 at a match of 0.5. With the Expand
// match mode the canvas is never smaller than the reference in either direction (the scale is
// the smaller of the width's and the height's): a tall phone gets a taller canvas, a 4:3 tablet
// a wider one, and a layout made for the reference fits both.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// The portrait phone screen the layouts are authored for.
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  /// MatchWidthOrHeight: 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0.0f;
  /// Canvas scale in ConstantPixelSize mode.
  float scaleFactor = 1.0f;

  /// Screen pixels per canvas unit for a screen of this size.
  float ScaleFor(glm::vec2 screenSize) const;
};

}  // namespace engine
