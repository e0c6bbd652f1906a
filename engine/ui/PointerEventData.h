#pragma once
// What a pointer event tells its handler: where the pointer is, how far it moved since this
// pointer's previous event, where it went down, which button, and the objects involved.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct RaycastResult {
  Ref<GameObject> gameObject;
  glm::vec2 screenPosition{0.0f};
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  /// Mouse buttons use -1, -2, -3 (left, right, middle); fingers use 0 and up.
  int pointerId = 0;
  /// Screen pixels, origin at the bottom-left corner.
  glm::vec2 position{0.0f};
  /// The pointer's own movement since its previous event.
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  InputButton button = InputButton::Left;
  /// True between the begin-drag and the end-drag event.
  bool dragging = false;
  /// False once a drag has moved the press to another object: no click then.
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  /// True in the up and end-drag events of a press the system cancelled (a touch taken away,
  /// the application sent to the background): no click follows, and it is no release to act on.
  bool canceled = false;
  int clickCount = 0;
  float clickTime = 0.0f;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  /// The object the pointer is over (the raycast hit).
  Ref<GameObject> pointerEnter;
  /// The object that handled the press (down handler, else click handler).
  Ref<GameObject> pointerPress;
  /// The object the press hit, whether or not it handles anything.
  Ref<GameObject> rawPointerPress;
  /// The object receiving drag events.
  Ref<GameObject> pointerDrag;
  /// Objects that received an enter event and no exit event yet.
  std::vector<Ref<GameObject>> hovered;

  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine
