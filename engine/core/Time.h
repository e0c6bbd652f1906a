#pragma once
// Frame timing, read by everything: thin accessors of the engine instance's frame clock, which
// only the frame loop (Engine::Step) advances. Inside a fixed step (FixedUpdate and the
// physics step) deltaTime reads the fixed step and time that step's end; nothing is rewritten
// for it, the clock knows it is in a fixed step. With no engine instance (before the first use,
// after Engine::Shutdown) every value reads as at start-up.

namespace engine {

/// The engine instance's clock (engine/core sets it; others read it through Time).
struct FrameClock {
  float deltaTime = 0.0f;  // of the frame, scaled by timeScale
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  double timeAsDouble = 0.0;  // game time at the start of this frame
  float fixedTime = 0.0f;     // end of the current (or last) fixed step
  int frameCount = 0;
  bool inFixedTimeStep = false;
};

struct Time {
  /// Seconds of the current frame (inside a fixed step: the fixed step).
  static float deltaTime() { return Clock().inFixedTimeStep ? Clock().fixedDeltaTime : Clock().deltaTime; }
  static float unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
  /// How fast game time runs against the frame loop's steps: 1 normally, 0 holds the game
  /// (no fixed steps, tweens, timed routines, animators or agents advance; Update still runs,
  /// with deltaTime 0). Engine::Reset sets it back to 1.
  static float timeScale() { return Clock().timeScale; }
  /// Negative values count as 0.
  static void SetTimeScale(float scale);
  static float fixedDeltaTime() { return Clock().fixedDeltaTime; }
  /// Game time in seconds at the start of this frame (inside a fixed step: of that step).
  static float time() {
    return Clock().inFixedTimeStep ? Clock().fixedTime : static_cast<float>(Clock().timeAsDouble);
  }
  static float fixedTime() { return Clock().fixedTime; }
  static double timeAsDouble() { return Clock().timeAsDouble; }
  /// Wall-clock seconds since the process started.
  static float realtimeSinceStartup();
  /// Frames completed since start-up.
  static int frameCount() { return Clock().frameCount; }
  static bool inFixedTimeStep() { return Clock().inFixedTimeStep; }

 private:
  friend struct EngineState;
  static const FrameClock& Clock() { return clock_ ? *clock_ : kIdle; }
  static inline const FrameClock* clock_ = nullptr;  // the engine instance's, while there is one
  static inline const FrameClock kIdle{};
};

}  // namespace engine
