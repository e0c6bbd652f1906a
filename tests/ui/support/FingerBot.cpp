#include "FingerBot.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameUI.h"

#include <algorithm>

void FingerBot::Down() {
  if (down_) return;
  at_ = kPress;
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
  glm::vec2 drag = glm::clamp(error * 0.5f, glm::vec2(-40.0f), glm::vec2(40.0f));
  if (!dragging_) {
    // The first movement must pass the drag threshold before any drag reaches the stick.
    drag += glm::vec2(drag.x >= 0.0f ? 12.0f : -12.0f, 0.0f);
    dragging_ = true;
  }
  // Keep the finger on the screen: when it nears an edge, lift it and press again.
  const glm::vec2 next = at_ + drag;
  if (next.x < 20.0f || next.x > 520.0f || next.y < 260.0f || next.y > 940.0f) {
    Up();
    Down();
    return glm::length(error);
  }
  at_ = next;
  engine::EventSystem::current().PointerMove(0, at_);
  return glm::length(error);
}
