#pragma once
// Base of everything that lives in a scene (game objects and components). Gives each one an
// instance id and the liveness token that Ref<T> watches, and holds the deferred-destroy entry
// points.
#include <cstdint>
#include <memory>

namespace engine {

class Transform;

enum class HideFlags : std::uint32_t {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = 52,
  HideAndDontSave = 61,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(HideFlags value, HideFlags flag) {
  return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  int GetInstanceID() const { return instanceId_; }
  HideFlags hideFlags = HideFlags::None;

  /// True from the Destroy call until the object is freed at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  /// Expires when the object is freed; Ref<T> holds a weak copy.
  std::weak_ptr<void> LifeToken() const { return life_; }

 protected:
  Object();

 private:
  friend class GameObject;
  friend class Engine;
  friend void Destroy(Object*, float);
  friend void RenewInstanceId(Object&);
  int instanceId_;
  bool destroyPending_ = false;
  std::shared_ptr<char> life_;
};

/// Marks the object (a GameObject with the children it has now, or one component) for
/// destruction at the end of the current frame, or after `delaySeconds` of game time.
/// Children added later (also by its OnDisable/OnDestroy) survive, moved up to its parent
/// with their world pose; a marked child moved elsewhere meanwhile still goes.
void Destroy(Object* object, float delaySeconds = 0.0f);
/// Destroy on every child `node` has now: they go at the end of the frame; children added
/// later in the frame stay.
void DestroyChildren(Transform& node);
/// Frees the object now (editor and test use; game code uses Destroy).
void DestroyImmediate(Object* object);
/// Gives `object` the next instance id, the one an object made now would get. For objects
/// that are recycled instead of made again (pools): ids feed seeds and orders, so the ids of
/// everything made afterwards stay what they would have been without the pool.
void RenewInstanceId(Object& object);

}  // namespace engine
