#pragma once
// The bot's hand: one pointer, the mouse's left button (pointer -1), sending down, move and up
// through the pointer stream exactly as the window does for a person's mouse. It remembers
// where it is and whether it is pressed, nothing else.
#include <glm/glm.hpp>

namespace engine {
class PointerStream;
}

class BotFinger {
 public:
  explicit BotFinger(engine::PointerStream& stream) : stream_(stream) {}

  bool down() const { return down_; }
  glm::vec2 position() const { return position_; }

  /// Goes down at `at` (moving there first, as a mouse does).
  void Press(glm::vec2 at);
  /// Moves to `at`, pressed or not.
  void MoveTo(glm::vec2 at);
  /// Goes up where it is.
  void Release();

 private:
  engine::PointerStream& stream_;
  bool down_ = false;
  glm::vec2 position_{0.0f};
};
