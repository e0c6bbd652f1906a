#pragma once
// The frame loop. One Step(dt) runs, in order: Start for new components; fixed steps of
// Time::fixedDeltaTime() accumulated from dt (each: FixedUpdate, then the Physics system with its
// contact events); Start for components created since; Update; routines; then the systems of
// the Tweens, Navigation and Animators phases; LateUpdate; the Render and Audio systems;
// OnGUI; the Overlay system; end-of-frame destruction; a scene load asked for during the
// frame; then the actions posted to MainThread before this frame began. Each system runs in
// the phase it declares (EngineSystem.h), so the order never depends on which was used first.
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine {
 public:
  static void Step(float dt);
  /// The fixed physics step (default 0.02 s).
  static void SetFixedDeltaTime(float seconds);
  /// At most this much game time is simulated in fixed steps per frame (default 0.3333 s).
  static void SetMaximumDeltaTime(float seconds);
  /// Systems are process-lifetime objects; registering one twice has no effect. Throws
  /// std::logic_error when another system already holds the phase it declares.
  static void RegisterSystem(EngineSystem* system);
  /// Destroys every object of every scene, drops routines, resets clocks and every system.
  static void Reset();
  /// Reset, then frees the engine instance itself: its scenes, the destroy queue, the frame
  /// clock and the scene loader. The next use of the engine starts a fresh instance. Call it
  /// as the program ends (not from inside a frame); systems stay registered.
  static void Shutdown();
  /// Tells the systems that an object is about to be freed (called by the destroy path).
  static void NotifyDestroyed(Object& object);
  /// True from the start of Step until its end-of-frame destruction is done (the posted
  /// main-thread actions then run outside it).
  static bool IsStepping();
};

}  // namespace engine
