/*
 * Counts frames in Update and, when a window ends, turns the count into the rate that OnGUI draws.
 */
#include "ui/widgets/GameFps.h"

#include "engine/core/Device.h"
#include "engine/core/Time.h"
#include "engine/render/Overlay.h"

#include <string>

void GameFps::Update() {
  deteTimes += 1.0f;
  const float now = realtime ? realtime() : engine::Time::realtimeSinceStartup();
  if (now > FIxeFps) {
    // 30 frames in a 0.5 s window give 60; the cast drops any fraction.
    Fps = static_cast<std::int32_t>(deteTimes / recTime);
    deteTimes = 0.0f;
    FIxeFps += recTime;
  }
}

void GameFps::OnGUI() {
  // Overlay's colour and size are shared state, so both are put back after drawing.
  const glm::vec4 oldColor = engine::Overlay::color;
  const int oldSize = engine::Overlay::fontSize;
  engine::Overlay::color = {0.0f, 0.0f, 0.0f, 1.0f};
  engine::Overlay::fontSize = 40;
  const float x = static_cast<float>(engine::Device::screenWidth()) - 60.0f;
  engine::Overlay::Label({x, 0.0f, 200.0f, 200.0f}, std::to_string(Fps));
  engine::Overlay::fontSize = oldSize;
  engine::Overlay::color = oldColor;
}
