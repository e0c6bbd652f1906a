#pragma once
// GameUI: the panel during play. It connects the touch panel to the player (finger down/up to
// Player::DealTouch, drag deltas to Player::DealDrag, a touch the system cancelled to
// Player::CancelTouch), shows the roster bar in play mode and
// carries what the player drives: the crosshair `starUI` (its screen position aims the capture
// beam; the canvas's world space is screen pixels), the capture bar `bar` (fill = beam time
// / 1.5) and the capture-refused animation `errorAni`.
//
//   { "type": "GameUI", "allUI": {...}, "bg": {...}, "touch": {"ref": ".../TouchArea/Stick"},
//     "starUI": {"ref": ".../Crosshair"}, "bar": {"ref": ".../CaptureBar/Fill"},
//     "errorAni": {"ref": ".../Crosshair/Error"} }
//
// The input handlers are made once and reused on every ShowUI; they reach the player
// through the game manager when they run, so a new player object is found as well. ShowUI
// also gives the player the crosshair to aim through. From its wake on the panel listens to
// the player: beamProgress sets the capture bar's fill, captureRefused plays errorAni.
#include "ui/panels/UI.h"

#include <glm/glm.hpp>

namespace engine {
class Animation;
class Image;
}  // namespace engine
class JoysticksPanel;

class GameUI : public UI {
 public:
  engine::Ref<JoysticksPanel> touch;
  engine::Ref<engine::Transform> starUI;
  engine::Ref<engine::Image> bar;
  engine::Ref<engine::Animation> errorAni;

  GameUI();
  void Awake() override;
  using UI::ShowUI;
  void ShowUI() override;

 private:
  std::function<void(bool)> touchHandler_;
  std::function<void(glm::vec2)> dragHandler_;
  std::function<void()> cancelHandler_;
};
