#pragma once
// What the session asks of a bot: look at the screen and act, once per frame, only through
// the finger it was given.
class BotPlayer {
 public:
  virtual ~BotPlayer() = default;
  /// One frame: look, then act (at most a few pointer events).
  virtual void Act() = 0;
};
