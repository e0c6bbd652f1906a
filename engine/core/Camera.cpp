/*
 * Keeps the list of enabled cameras that Camera::main() searches, and converts points between
 * world, viewport and screen space. OnEnable files a camera in the list; OnDisable and the
 * destructor take it out. Screen conversions go by way of viewport space. Matrices and viewport
 * size are worked out afresh on each call, so a change to the pose, the lens fields or the Device
 * size counts at once.
 */
#include "engine/core/Camera.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// The enabled cameras on active objects, earliest created first. Game code asks for the main
// camera many times a frame; walking this list beats walking every component of the scene.
std::vector<Camera*>& EnabledCameras() {
  // Never freed, so a camera destroyed during static destruction can still take itself out of the
  // list.
  static auto* cameras = new std::vector<Camera*>();
  return *cameras;
}

void Forget(Camera* camera) { std::erase(EnabledCameras(), camera); }

}  // namespace

Camera* Camera::main() {
  const std::vector<Camera*>& cameras = EnabledCameras();
  for (Camera* camera : cameras)
    if (camera->CompareTag("MainCamera")) return camera;
  return cameras.empty() ? nullptr : cameras.front();
}

// Covers a camera freed while still listed; otherwise main() would follow a dangling pointer.
Camera::~Camera() { Forget(this); }

void Camera::OnEnable() {
  auto& cameras = EnabledCameras();
  if (std::find(cameras.begin(), cameras.end(), this) != cameras.end()) return;
  // Sorted by instance ID, so a re-enabled camera regains its place: with 3 and 9 listed, 5 goes
  // between them.
  const auto at = std::upper_bound(cameras.begin(), cameras.end(), this, [](const Camera* a, const Camera* b) {
    return a->GetInstanceID() < b->GetInstanceID();
  });
  cameras.insert(at, this);
}

void Camera::OnDisable() { Forget(this); }

int Camera::pixelWidth() const { return Device::cameraPixelWidth(); }
int Camera::pixelHeight() const { return Device::cameraPixelHeight(); }

float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // The inverse of the camera's pose (scale ignored), then +Z forward becomes -Z forward.
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The mirror is applied last: a point 5 units ahead has z = 5 in the camera's frame and -5 in
  // the view.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& worldPoint) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(worldPoint, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // For a point in the camera's own plane w is 0, and the floor avoids dividing by it.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
  return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewportPoint) const {
  // The point at depth z in front of the camera, in the camera's own frame, then to world.
  const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * viewportPoint.z;
  const float halfWidth = halfHeight * aspect();
  // At 60 degrees, depth 10 and aspect 0.5 the half extents are about 5.77 high and 2.89 wide, so
  // viewport x = 1 lands at 2.89 and x = 0.5 on the axis.
  const glm::vec3 local{(viewportPoint.x * 2.0f - 1.0f) * halfWidth, (viewportPoint.y * 2.0f - 1.0f) * halfHeight,
                        viewportPoint.z};
  return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screenPoint) const {
  // A viewport without size counts as 1 pixel, which avoids a division by zero.
  const float w = static_cast<float>(pixelWidth() > 0 ? pixelWidth() : 1);
  const float h = static_cast<float>(pixelHeight() > 0 ? pixelHeight() : 1);
  return {screenPoint.x / w, screenPoint.y / h, screenPoint.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewportPoint) const {
  return {viewportPoint.x * static_cast<float>(pixelWidth()), viewportPoint.y * static_cast<float>(pixelHeight()),
          viewportPoint.z};
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewportPoint) const {
  // The ray's direction is the offset from the camera to this point, so nearClipPlane must not be
  // 0.
  const glm::vec3 onNearPlane = ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, nearClipPlane});
  return Ray(onNearPlane, onNearPlane - transform().position());
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
  return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

}  // namespace engine
