#include "bot/BotFinger.h"

#include "engine/input/PointerStream.h"

namespace {
constexpr int kMouse = -1;  // the window's pointer for the left mouse button
}

void BotFinger::Press(glm::vec2 at) {
  if (down_) Release();
  if (at != position_) MoveTo(at);
  stream_.Down(kMouse, at, 0);
  down_ = true;
}

void BotFinger::MoveTo(glm::vec2 at) {
  position_ = at;
  stream_.Move(kMouse, at);
}

void BotFinger::Release() {
  if (!down_) return;
  stream_.Up(kMouse, position_);
  down_ = false;
}
