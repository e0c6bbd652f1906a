#pragma once
// Component: a piece of behaviour or data attached to a GameObject. Behaviour adds the
// enabled switch and routines. Lifecycle hooks, in order: Awake (on creation, or when the object
// first becomes active), OnEnable, Start (just before the first Update), then FixedUpdate per
// fixed step, Update and LateUpdate per frame, OnGUI; OnDisable and OnDestroy at the end.
#include "engine/core/Object.h"
#include "engine/routine/RoutineScheduler.h"

#include <cstdint>
#include <string>

namespace engine {

class Component;
class GameObject;
class Transform;
struct Collision;

template <class T>
T* ComponentCast(Component* component);
namespace detail {
std::uint16_t ComponentTypeIndex(const Component& component);
}

class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// First fixed step in which one of this object's colliders touches another (also reaches
  /// disabled behaviours).
  virtual void OnCollisionEnter(const Collision&) {}
  /// Receives the animator's root motion instead of the engine applying it (see Animator).
  virtual void OnAnimatorMove() {}
  /// True when the animator should offer root motion to this component via OnAnimatorMove.
  virtual bool HandlesAnimatorMove() const { return false; }
  /// The application went to the background (true) or came back (false); see
  /// Application::SetPaused. Reaches awake, active and enabled components.
  virtual void OnApplicationPause(bool /*pauseStatus*/) {}
  /// Its object, or an ancestor of it, has just got a new parent (Transform::SetParent), on
  /// every component of the moved subtree, active or not, enabled or not.
  virtual void OnTransformParentChanged() {}

  /// Components without an enabled switch are always enabled.
  virtual bool enabled() const { return true; }
  bool isActiveAndEnabled() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Scene;
  friend class Engine;
  friend class EngineAccess;
  template <class T>
  friend T* ComponentCast(Component* component);
  GameObject* gameObject_ = nullptr;
  std::uint16_t typeIndex_ = 0;  // see ComponentCast
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;      // its destruction has begun: it never wakes again
  bool destroyHookRan_ = false;  // OnDestroy ran (it runs once, however the object goes)
};

class Behaviour : public Component {
 public:
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool value);

  /// Runs the routine to its first co_await now, then once per frame after Update. Routines
  /// stop when the object is destroyed or deactivated (not when the behaviour is disabled).
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id) { RoutineScheduler::Stop(id); }
  void StopAllCoroutines() { RoutineScheduler::StopAll(this); }

 private:
  bool enabled_ = true;
};

}  // namespace engine
