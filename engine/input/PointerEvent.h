#pragma once
// One pointer event of the input stream: a finger or mouse button going down, moving or going
// up, at a screen position (pixels, bottom-left origin), in a frame (Time::frameCount() when it
// was sent). Cancel is a press the system took away (the application went to the background
// with a finger down): it ends the press like Up, but without a click, and handlers are told
// (PointerEventData::canceled) so that they do not act on it as on a release. The window, the autoplay bot and a replay all speak in these.
#include <glm/glm.hpp>

#include <string_view>

namespace engine {

enum class PointerAction { Down, Move, Up, Cancel };

struct PointerEvent {
  int frame = 0;
  PointerAction action = PointerAction::Down;
  /// Fingers 0 and up; the mouse's buttons -1 (left), -2 (right), -3 (middle).
  int pointerId = 0;
  glm::vec2 position{0.0f};
  /// For Down: 0 left (a finger), 1 right, 2 middle. Ignored otherwise.
  int button = 0;

  bool operator==(const PointerEvent&) const = default;
};

/// "down", "move", "up", "cancel".
std::string_view PointerActionName(PointerAction action);
/// The action named `name`; false when there is none.
bool ParsePointerAction(std::string_view name, PointerAction& action);

}  // namespace engine
