/*
 * Turns press, move and release calls into pointer actions for one output, using the remembered
 * position and pressed state to keep each Down paired with an Up.
 */
#include "bot/BotFinger.h"

#include "engine/input/PointerStream.h"

namespace {
constexpr int kMouse = -1;  // the window's pointer for the left mouse button
}

BotFinger::BotFinger()
    : output_([](engine::PointerAction action, glm::vec2 at) {
        engine::PointerStream& stream = engine::PointerStream::current();
        switch (action) {
          case engine::PointerAction::Down: stream.Down(kMouse, at, 0); break;
          case engine::PointerAction::Move: stream.Move(kMouse, at); break;
          case engine::PointerAction::Up: stream.Up(kMouse, at); break;
          case engine::PointerAction::Cancel: stream.Cancel(kMouse, at); break;  // the bot never sends one
        }
      }) {}

void BotFinger::Press(glm::vec2 at) {
  // Held at (10, 10), a press at (50, 20) sends Up at (10, 10), then Move and Down at (50, 20).
  if (down_) Release();
  if (at != position_) MoveTo(at);
  output_(engine::PointerAction::Down, at);
  down_ = true;
}

void BotFinger::MoveTo(glm::vec2 at) {
  position_ = at;
  output_(engine::PointerAction::Move, at);
}

void BotFinger::Release() {
  // Lets NoviceBot call this on every idle frame without sending stray Ups.
  if (!down_) return;
  output_(engine::PointerAction::Up, position_);
  down_ = false;
}
