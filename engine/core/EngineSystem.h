#pragma once
// An engine facility that the frame loop drives (physics, tweens, animators, audio, render).
// Systems are process-lifetime singletons registered once with Engine::RegisterSystem.

namespace engine {

class Object;

/// Where in one Engine::Step a system runs. Order: per fixed step Physics (after every
/// FixedUpdate); then Update, routines, Tweens, Animators, LateUpdate, Render, OnGUI, Overlay;
/// then end-of-frame destruction and the main-thread queue.
enum class FramePhase { Physics, Tweens, Animators, Render, Overlay };

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// `dt` is the fixed step for Physics and the frame's delta time otherwise.
  virtual void Tick(FramePhase phase, float dt) = 0;
  /// Called for every game object and component just before it is freed.
  virtual void OnObjectDestroyed(Object&) {}
  /// Drops all state (Engine::Reset: tests and scene reloads).
  virtual void Reset() {}
};

}  // namespace engine
