#pragma once
// Scene-wide physics settings and queries. Ray casts see collider poses as of the last fixed
// step or SyncTransforms call (or the latest Transforms with autoSyncTransforms on).
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <limits>

namespace engine {

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  /// Every layer except "Ignore Raycast" (-5).
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = -1;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// Acceleration of every rigidbody with useGravity, in m/s^2; read at each fixed step.
  static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  /// When true, every query first syncs moved Transforms into the physics world.
  static inline bool autoSyncTransforms = false;

  /// The nearest collider on a layer in `layerMask` that the ray meets within `maxDistance`
  /// (unlimited by default). A collider containing the origin is not hit, nor is the back of a
  /// mesh triangle. `direction` need not be normalised; a zero direction hits nothing.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);

  /// Pushes Transform changes made since the last step into the physics world now.
  static void SyncTransforms();

  /// With `ignore` true, colliders on layers `layer1` and `layer2` (the same layer, or two)
  /// pass through each other and report no contacts; with false they collide again. Pairs
  /// touching now part at the next fixed step. Ray casts filter by their mask alone and do not
  /// look at this. The matrix starts as the layer settings give it ("ignoreCollisions" in
  /// settings/layers.json, see LayerMask) and goes back to that on Engine::Reset and whenever
  /// the settings are loaded again. A layer outside 0..31 is one error line and no change.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  /// True when contacts between the two layers are ignored (false for a layer outside 0..31).
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
