#pragma once
// Camera: a perspective view of the scene from its object's pose. The camera looks along its
// transform's +Z (the engine's left-handed frame). Screen points are in pixels with the origin at
// the bottom-left corner of the camera's viewport; viewport points run from (0, 0) to (1, 1);
// the z of a screen or viewport point is the distance in front of the camera in world units.
//
// The view and projection matrices follow the OpenGL convention the renderer uses: the view
// matrix maps the camera's forward to -Z, the projection maps the frustum to clip space
// [-1, 1]³.
#include "engine/core/Component.h"
#include "engine/core/Ray.h"

#include <glm/glm.hpp>

namespace engine {

class Camera : public Behaviour {
 public:
  /// The first enabled camera of an active object tagged "MainCamera", else the first enabled
  /// camera of an active object, else nullptr ("first": the earliest created). Only the
  /// enabled cameras are looked at: they keep a list of themselves as they are enabled and
  /// disabled, and their tags are read at each call, so a tag change counts at once.
  static Camera* main();

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// The colour the renderer clears to before drawing the scene.
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  /// The viewport's size in pixels (Device::cameraPixelWidth/Height).
  int pixelWidth() const;
  int pixelHeight() const;
  /// Width over height of the viewport (1 when the viewport has no height).
  float aspect() const;

  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& worldPoint) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screenPoint) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewportPoint) const;

  /// The ray from the near plane through the screen point (z is ignored).
  Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
  Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;
};

}  // namespace engine
