#pragma once
// The frame loop. One Step(dt) runs, in order: Start for new components; fixed steps of
// Time::fixedDeltaTime() accumulated from dt (each: FixedUpdate, then the Physics system with its
// contact events); Start for components created since; Update; routines; then the systems of
// the Tweens, Navigation and Animators phases; LateUpdate; the Render and Audio systems;
// OnGUI; the Overlay system; end-of-frame destruction; a scene load asked for during the
// frame; then the actions posted to MainThread before this frame began. Each system runs in
// the phase it declares (EngineSystem.h), so the order never depends on which was used first.
#include "engine/core/EngineSystem.h"

#include <memory>

namespace engine {

class Engine {
 public:
  static void Step(float dt);
  /// The fixed physics step (default 0.02 s).
  static void SetFixedDeltaTime(float seconds);
  /// At most this much game time is simulated in fixed steps per frame (default 0.3333 s).
  static void SetMaximumDeltaTime(float seconds);
  /// The engine instance's system of type T, made (and filed under its phase) the first time
  /// it is asked for; Shutdown frees it, so hold on to it no longer than the instance. T
  /// befriends Engine when its constructor is private. Throws std::logic_error when another
  /// system already holds T's phase.
  template <class T>
  static T& System();
  /// The instance's system of type T when there is an instance and it made one, else nullptr
  /// (makes nothing: for queries that have nothing to report without one).
  template <class T>
  static T* FindSystem();
  /// Registers a system the caller owns and keeps alive (it stays registered across
  /// Shutdown); registering one twice has no effect. Throws std::logic_error when another
  /// system already holds the phase it declares.
  static void RegisterSystem(EngineSystem* system);
  /// Destroys every object of every scene, drops routines, resets clocks and every system.
  static void Reset();
  /// Reset, then frees the engine instance itself: its systems (the last phase first, the
  /// untimed ones before them, latest first), the routines' state, its scenes, the destroy
  /// queue, the frame clock and the scene loader. The next use of the engine starts a fresh
  /// instance. Call it as the program ends (not from inside a frame). Systems registered by
  /// pointer stay registered.
  static void Shutdown();
  /// Tells the systems that an object is about to be freed (called by the destroy path).
  static void NotifyDestroyed(Object& object);
  /// True from the start of Step until its end-of-frame destruction is done (the posted
  /// main-thread actions then run outside it).
  static bool IsStepping();

 private:
  static int NewSystemSlot();
  template <class T>
  static int SlotOf() {
    static const int slot = NewSystemSlot();
    return slot;
  }
  /// The instance's system in `slot` when it is made (no instance: none is).
  static EngineSystem* Made(int slot) { return slot < madeCount_ ? made_[slot] : nullptr; }
  /// Makes the instance when there is none and files `system` under `slot`.
  static EngineSystem& AdoptSystem(int slot, std::unique_ptr<EngineSystem> system);

  // The instance's systems by slot, as the instance keeps them (null while there is none):
  // read on every system call, so it is one inline load.
  friend struct SystemTable;
  static inline EngineSystem* const* made_ = nullptr;
  static inline int madeCount_ = 0;
};

template <class T>
T& Engine::System() {
  const int slot = SlotOf<T>();
  EngineSystem* system = Made(slot);
  if (!system) system = &AdoptSystem(slot, std::unique_ptr<EngineSystem>(new T()));
  return static_cast<T&>(*system);
}

template <class T>
T* Engine::FindSystem() {
  return static_cast<T*>(Made(SlotOf<T>()));
}

}  // namespace engine
