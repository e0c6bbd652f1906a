#pragma once
// The frame loop. One Step(dt) runs, in order: fixed steps of Time::fixedDeltaTime accumulated
// from dt (each: FixedUpdate, then the Physics systems with their contact events); Start for
// new components; Update; routines; Tweens; Animators; LateUpdate; Render; OnGUI; Overlay;
// end-of-frame destruction; then the actions posted to MainThread before this frame began.
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine {
 public:
  static void Step(float dt);
  /// The fixed physics step (default 0.02 s).
  static void SetFixedDeltaTime(float seconds);
  /// At most this much game time is simulated in fixed steps per frame (default 0.3333 s).
  static void SetMaximumDeltaTime(float seconds);
  /// Systems are process-lifetime objects; registering one twice has no effect.
  static void RegisterSystem(EngineSystem* system);
  /// Destroys every object of every scene, drops routines, resets clocks and every system.
  static void Reset();
  /// Tells the systems that an object is about to be freed (called by the destroy path).
  static void NotifyDestroyed(Object& object);
  /// True from the start of Step until its end-of-frame destruction is done (the posted
  /// main-thread actions then run outside it).
  static bool IsStepping();
};

}  // namespace engine
