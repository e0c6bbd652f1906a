#pragma once
// GameFps: measures the frame rate in windows of 0.5 s of real time and draws it in the
// top-right corner through the immediate-mode overlay (black, size 40, at x = screen width - 60).
//
//   { "type": "GameFps" }
//
// Samples are taken at fixed real times 0.5, 1.0, 1.5, ... s since start-up, not from the
// moment of the last sample, so after a long pause several frames in a row each take one.
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>

class GameFps : public engine::Behaviour {
 public:
  static constexpr float recTime = 0.5f;  // the sampling window, seconds
  float FIxeFps = 0.5f;                   // real time of the next sample
  std::int32_t Fps = 0;                   // the last measured frames per second
  float deteTimes = 0.0f;                 // frames counted in the current window

  /// Real seconds since start-up; tests put a clock of their own here.
  std::function<float()> realtime;

  void Update() override;
  void OnGUI() override;
};
