#include "FingerBot.h"

#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameUI.h"

#include <algorithm>

namespace {

// The finger's places are made for a 540 x 960 screen and scaled to the one there is.
glm::vec2 ScreenScale() {
  return {static_cast<float>(std::max(1, engine::Device::screenWidth())) / 540.0f,
          static_cast<float>(std::max(1, engine::Device::screenHeight())) / 960.0f};
}

}  // namespace

void FingerBot::Down() {
  if (down_) return;
  at_ = kPress * ScreenScale();
  engine::EventSystem::current().PointerDown(0, at_);
  down_ = true;
  dragging_ = false;
}

void FingerBot::Up() {
  if (!down_) return;
  engine::EventSystem::current().PointerUp(0, at_);
  down_ = false;
}

glm::vec2 FingerBot::Crosshair() {
  const GameUI* ui = GameSet::instance().gameManager->gameUI.get();
  const glm::vec3 p = ui->starUI->position();
  return {p.x, p.y};
}

float FingerBot::AimAt(glm::vec3 world) {
  Down();
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return 1e9f;
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  if (screen.z <= 0.0f) return 1e9f;
  const glm::vec2 error = glm::vec2(screen) - Crosshair();
  // A drag pixel turns the aim by 0.1 degree, which moves the view by about 1.5 screen pixels;
  // move a little less than the error each time so the aim settles without overshooting.
  const glm::vec2 s = ScreenScale();
  // The view's pixels per degree follow the screen's height (the camera's field of view is
  // vertical): a drag pixel moves it height / 960 times as many pixels as on the 960-pixel one.
  glm::vec2 drag = glm::clamp(error * 0.5f / s.y, glm::vec2(-40.0f), glm::vec2(40.0f));
  if (!dragging_) {
    // The first movement must pass the drag threshold before any drag reaches the stick.
    drag += glm::vec2(drag.x >= 0.0f ? 12.0f : -12.0f, 0.0f);
    dragging_ = true;
  }
  // Keep the finger on the screen: when it nears an edge, lift it and press again.
  const glm::vec2 next = at_ + drag;
  if (next.x < 20.0f * s.x || next.x > 520.0f * s.x || next.y < 260.0f * s.y || next.y > 940.0f * s.y) {
    Up();
    Down();
    return glm::length(error);
  }
  at_ = next;
  engine::EventSystem::current().PointerMove(0, at_);
  return glm::length(error);
}
