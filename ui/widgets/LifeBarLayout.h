#pragma once
// LifeBarLayout (on the top layer that holds the life bars): where each monster's bar is shown.
// Each bar's object stands at its monster's anchor point (Monster::Update); this moves the
// bar's `stack` (its parts, as one) so that bars stay readable when fighters crowd together:
//
//   - a bar sits at most `maxGap` over the top of its monster's head as seen (the head
//     taken as a ball), so a monster at point-blank keeps its bar (and its warning mark) next
//     to it rather than far above;
//   - bars never overlap: the nearest monster's bar keeps its place, a farther one's bar moves
//     up just above the bars it would cover; each stays over its own monster (same x);
//   - a bar stays inside the screen, `margin` from its top;
//   - a monster behind the camera shows no bar (its anchor would project to a mirrored point).
//
//   { "type": "LifeBarLayout", "maxGap": 72, "margin": 16 }
//
// Both are in canvas units (the 1080-wide reference: half as many pixels on a 540-wide screen).
// It only shows things: nothing of the fight reads it. LayOutLifeBars is the rule alone, in
// screen pixels with the origin at the bottom left (as Camera::WorldToScreenPoint gives them).
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

/// One bar to place.
struct LifeBarSpot {
  glm::vec2 anchor{0.0f};  // the monster's anchor point on screen (where the bar's object is)
  float headTop = 0.0f;    // screen y of the top of the monster's head
  float depth = 0.0f;      // the monster's distance in front of the camera
  float halfWidth = 0.0f;  // the bar's extent around its centre, in pixels
  float below = 0.0f;      // down to the tip of its pointer
  float above = 0.0f;      // up to the top of the bar, or of its warning mark while shown
};

/// The centre each bar is shown at, in the order of `spots`; `out` is resized to match.
void LayOutLifeBars(std::span<const LifeBarSpot> spots, float screenHeight, float maxGap, float margin,
                    std::vector<glm::vec2>& out);

class LifeBarLayout : public engine::Behaviour {
 public:
  float maxGap = 72.0f;  // canvas units
  float margin = 16.0f;

  void LateUpdate() override;

 private:
  // Kept between frames so that laying out allocates nothing once the bars are known.
  std::vector<LifeBarSpot> spots_;
  std::vector<class LifeBarUI*> bars_;
  std::vector<glm::vec2> shown_;
};
