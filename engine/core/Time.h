#pragma once
// Frame timing, set by the frame loop (Engine::Step) and read by everything else.

namespace engine {

struct Time {
  /// Seconds of the current frame (inside FixedUpdate: the fixed step).
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  /// Game time in seconds at the start of this frame (inside FixedUpdate: of this fixed step).
  static inline float time = 0.0f;
  static inline float fixedTime = 0.0f;
  static inline double timeAsDouble = 0.0;
  /// Wall-clock seconds since the process started.
  static float realtimeSinceStartup();
  /// Frames completed since start-up.
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;
};

}  // namespace engine
