#pragma once
// The bot's hand: one pointer, the mouse's left button, going down, moving and going up. It
// remembers where it is and whether it is pressed, nothing else. By default it sends through
// the pointer stream exactly what the window sends for a person's mouse (pointer -1); a test
// can give it another way out, such as real mouse events pushed into the window.
#include "engine/input/PointerEvent.h"

#include <functional>

class BotFinger {
 public:
  /// Where the hand's movements go: an action at a screen position (pixels, bottom-left origin).
  using Output = std::function<void(engine::PointerAction, glm::vec2)>;

  /// Through the engine instance's pointer stream, as the window's mouse (looked up at each
  /// movement: the stream goes with the instance at Engine::Shutdown).
  BotFinger();
  explicit BotFinger(Output output) : output_(std::move(output)) {}

  bool down() const { return down_; }
  glm::vec2 position() const { return position_; }

  /// Goes down at `at` (moving there first, as a mouse does).
  void Press(glm::vec2 at);
  /// Moves to `at`, pressed or not.
  void MoveTo(glm::vec2 at);
  /// Goes up where it is.
  void Release();

 private:
  Output output_;
  bool down_ = false;
  glm::vec2 position_{0.0f};
};
