#pragma once
// A finger on the play screen, for tests and screenshots: it presses on the touch area, drags
// so that the crosshair comes onto a world point (the drag turns the player's aim), holds, and
// lifts, all through the event system as a real finger would. Aiming closes the loop on what a
// player sees: the point's screen position against the crosshair's.
#include <glm/glm.hpp>

class FingerBot {
 public:
  /// Where the finger presses (screen pixels): the lower middle of the screen, above the
  /// roster bar and clear of the panels' buttons.
  static constexpr glm::vec2 kPress{300.0f, 330.0f};

  void Down();
  void Up();
  bool down() const { return down_; }
  /// One drag event towards putting the crosshair on `world`; returns the remaining screen
  /// distance in pixels. Presses first when the finger is up.
  float AimAt(glm::vec3 world);
  /// The crosshair's screen position (pixels).
  static glm::vec2 Crosshair();

 private:
  glm::vec2 at_{kPress};
  bool down_ = false;
  bool dragging_ = false;
};
