#pragma once
// LifeBarUI: the life bar over a monster. One bar is spawned per monster from Matter::lifeBarUI.
//
//   { "type": "LifeBarUI", "allUI": {"ref": "Bar"}, "bar_write": {"ref": "Bar/Fill"},
//     "bar_slow": {"ref": "Bar/Slow"}, "pointer": {"ref": "Pointer/Core"}, "threat": {"ref": "Threat"},
//     "stack": {"ref": "Stack"} }
//
// (The shipped bar nests those parts under "Stack", which LifeBarLayout moves to keep crowded
// bars apart; the bar's own object stays at its monster's anchor point.)
//
// SetUIState(isEnemy) resets the bar to full, red for an enemy and green otherwise.
// SetSideColor(c) then colours the fill and the bar's `pointer` (the mark under the bar that
// points down at its monster, so overlapping fighters keep their own bars) in the colour of the
// side the monster shows: the monster calls it right after SetUIState(isEnemy).
// ShowThreat(on) shows or hides the bar's `threat` mark (an enemy about to strike the player).
// SetUIState(v) sets the immediate fill to v at once, shakes the bar (0.1 s) and then settles
// it back to local position zero, and lets the trailing fill catch up with v over 0.5 s. The
// trailing animations of earlier calls keep running; each writes value_slow while it runs and
// sets it to the current value when it ends, so after quick hits it rests at the last value.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

class LifeBarUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> allUI;  // the bar's root, shaken on every change
  engine::Ref<engine::Image> bar_write;  // the immediate fill, coloured by side
  engine::Ref<engine::Image> bar_slow;   // the trailing fill
  engine::Ref<engine::Image> pointer;    // points at the monster; optional
  engine::Ref<engine::GameObject> threat;  // the strike warning; optional, hidden at first
  engine::Ref<engine::Transform> stack;    // the bar's parts as one, placed by LifeBarLayout; optional
  float value = 1.0f;
  float value_slow = 1.0f;

  void SetUIState(bool isEnemy);
  void SetUIState(float v);
  void SetSideColor(const glm::vec4& color);
  void ShowThreat(bool on);
};
