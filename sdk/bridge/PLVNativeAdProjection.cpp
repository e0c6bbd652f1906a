/*
 * Reduces a UI rectangle to two opposite screen corners and hands them to
 * NativeAdRectFromScreenCorners, which derives position and size.
 */
#include "sdk/bridge/PLVNativeAdProjection.h"

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/ui/RectTransform.h"

namespace Palvo {

std::optional<NativeAdRect> ProjectNativeAdRect(const engine::RectTransform* rect,
                                                const engine::Camera* camera) {
  if (rect == nullptr) return std::nullopt;
  // Corners: bottom-left, top-left, top-right, bottom-right.
  const std::array<glm::vec3, 4> corners = rect->GetWorldCorners();
  // Without a camera the corners pass through unchanged.
  const auto toScreen = [camera](const glm::vec3& world) {
    return camera != nullptr ? camera->WorldToScreenPoint(world) : world;
  };
  const glm::vec3 topLeft = toScreen(corners[1]);
  const glm::vec3 bottomRight = toScreen(corners[3]);
  // Screen height turns bottom-based y into a distance from the top: 900 of 1000 becomes 100.
  return NativeAdRectFromScreenCorners(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y,
                                       static_cast<float>(engine::Device::screenHeight()));
}

}  // namespace Palvo
