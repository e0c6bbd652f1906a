#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy. Y is up, +Z
// forward, +X right. Euler angles are degrees applied Z, then X, then Y, so a positive yaw turns
// right and a positive pitch looks down; read back they lie in [0, 360).
//
// The world pose is cached: the world matrix, rotation and scale are computed from the parent's
// the first time they are read after a change, by the same products in the same order as a
// walk up the chain would do, so they are the same floats. A change of the local pose or of the
// parent marks the object and its whole subtree stale.
#include "engine/core/Component.h"
#include "engine/core/SceneRevision.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // World pose.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  // Pose relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    PoseChanged();
  }
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    PoseChanged();
  }
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    PoseChanged();
  }

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  void SetForward(const glm::vec3& direction);

  const glm::mat4& localToWorldMatrix() const;
  const glm::mat4& worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  /// Turns so that forward points at the target and up leans towards worldUp.
  void LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp = {0, 1, 0});
  void LookAt(const Transform& target, const glm::vec3& worldUp = {0, 1, 0});
  void Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf = true);
  void Translate(const glm::vec3& delta, bool relativeToSelf = true);

  // Hierarchy. Children keep their order; parent == nullptr means a scene root.
  Transform* parent() const { return parent_; }
  /// With worldPositionStays the world pose is kept; otherwise the local pose is.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// A descendant by slash-separated path of names ("Body/Head").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  Transform* root();

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class EngineAccess;
  /// The local pose changed: this subtree's world poses are stale.
  void PoseChanged() {
    revision::PoseChanged();
    MarkWorldStale();
  }
  void MarkWorldStale();
  void RefreshWorld() const;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;

  // The cached world pose. Stale objects have only stale descendants, so marking stops at
  // the first object already stale.
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable glm::mat4 worldInverse_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
};

/// Quaternion from Euler degrees in the engine's order (Z, then X, then Y).
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Euler degrees in [0, 360) from a quaternion (inverse of EulerToQuat).
glm::vec3 QuatToEuler(const glm::quat& q);
/// Rotation whose forward is `forward` and whose up leans towards `up`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace engine
