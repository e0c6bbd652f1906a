#pragma once
// Aiming as a finger does it: drags that turn the player's view toward a point, and the
// throw that lands a box near a ground point (the flattest arc that reaches it).
#include "game/battle/Player.h"

#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <cmath>

namespace battletest {

/// Drags the view so that it looks at `target` (world point), within the view's limits.
inline void AimAt(Player& player, const glm::vec3& target) {
  engine::Transform& view = *player.viewNode;
  const glm::vec3 local = glm::inverse(player.transform().rotation()) * (target - view.position());
  const float yaw = glm::degrees(std::atan2(local.x, local.z));
  const float pitch = -glm::degrees(std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)));
  const float nowPitch = Player::CheckAngle(view.localEulerAngles().x);
  const float nowYaw = Player::CheckAngle(view.localEulerAngles().y);
  player.DealDrag({(yaw - nowYaw) / 0.1f, -(pitch - nowPitch) / 0.1f});
}

/// Aims so that a box thrown along the view (15 m/s, gravity only) lands near `ground`.
inline void AimThrowAt(Player& player, const glm::vec3& ground) {
  AimAt(player, ground);
  const glm::vec3 from = player.viewNode->position();
  const float distance = glm::length(glm::vec2(ground.x - from.x, ground.z - from.z));
  const float drop = from.y - ground.y;
  constexpr float g = 9.81f, speed = 15.0f;
  float best = 0.0f, bestError = 1e9f;
  for (float elevation = -60.0f; elevation <= 60.0f; elevation += 0.25f) {
    const float vx = speed * std::cos(glm::radians(elevation)), vy = speed * std::sin(glm::radians(elevation));
    const float t = (vy + std::sqrt(vy * vy + 2.0f * g * drop)) / g;
    const float error = std::abs(vx * t - distance);
    if (error < bestError - 0.05f) {
      best = elevation;
      bestError = error;
    }
  }
  // Along the ground point's bearing at that elevation, whatever way the player's own pose tips.
  const glm::vec2 bearing = glm::normalize(glm::vec2(ground.x - from.x, ground.z - from.z));
  const float c = std::cos(glm::radians(best));
  AimAt(player, from + 10.0f * glm::vec3(bearing.x * c, std::sin(glm::radians(best)), bearing.y * c));
}

}  // namespace battletest
