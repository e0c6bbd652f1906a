#pragma once
// EventSystem: turns raw pointer input into the eight pointer events on canvas elements. The
// window (or a test, or the autoplay bot) feeds it the same calls a finger would make:
//
//   auto& events = engine::EventSystem::current();
//   events.PointerDown(0, {540, 300});   // finger 0 goes down (screen pixels, bottom-left origin)
//   events.PointerMove(0, {560, 300});
//   events.PointerUp(0, {560, 300});
//
// A press goes to the topmost raycast target under the pointer (the last one drawn on the
// topmost canvas; graphics with raycastTarget false and subtrees whose canvas group does not
// block raycasts are passed over) and bubbles up the tree to the nearest object with a
// handler for it. Down goes to the nearest down handler (else the press is taken by the
// nearest click handler); drags go to the nearest drag handler, and begin only once the
// pointer is pixelDragThreshold pixels from where it went down. A click needs the press and
// the release to land on the same handler, and no drag that took the press away. Enter and
// exit go to every object between the old and the new hovered object and their common
// ancestor. Fingers (ids 0 and up) leave when lifted; the mouse (-1, -2, -3) keeps hovering.
//
// The raycast targets of every screen canvas, with their screen corners, are gathered once and
// kept until the frame ends, the screen size changes, or anything in the scenes changes (the
// revisions of engine/core/SceneRevision.h: objects, components, poses, layouts) or an event
// handler has run; so a burst of pointer events gathers them once.
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {

class EventSystem {
 public:
  /// The engine instance's event system (cleared by Engine::Reset, freed by Engine::Shutdown).
  static EventSystem& current();

  /// Pixels the pointer must travel from its press before a drag begins.
  int pixelDragThreshold = 10;

  /// `button`: 0 left (a finger), 1 right, 2 middle.
  void PointerDown(int pointerId, glm::vec2 screenPosition, int button = 0);
  /// Pressed or not: a move without a press only updates hovering.
  void PointerMove(int pointerId, glm::vec2 screenPosition);
  void PointerUp(int pointerId, glm::vec2 screenPosition);
  /// Ends a press where the pointer is, without a click; the up and end-drag events carry
  /// PointerEventData::canceled.
  void PointerCancel(int pointerId);
  /// Forgets every pointer without sending any event.
  void Clear();

  /// Raycast targets under the point, topmost first.
  std::vector<RaycastResult> RaycastAll(glm::vec2 screenPosition) const;
  /// The topmost raycast target under the point, or nullptr.
  GameObject* RaycastTopmost(glm::vec2 screenPosition) const;

  /// Whether the pointer is over a raycast target.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  /// The pointer's current event data, or nullptr for an unknown pointer.
  const PointerEventData* GetPointer(int pointerId) const;

  // Pointer state for Input (positions in screen pixels).
  glm::vec2 lastPointerPosition() const { return lastPosition_; }
  bool IsButtonHeld(int button) const;
  /// Frame numbers (Time::frameCount()) of the last press and release of each button.
  int buttonDownFrame(int button) const;
  int buttonUpFrame(int button) const;
  /// Fingers (ids 0 and up) currently down, by id.
  std::vector<const PointerEventData*> PressedFingers() const;

 private:
  struct Pointer {
    PointerEventData data;
    bool pressed = false;
    Ref<GameObject> lastPress;  // for counting double clicks
  };
  Pointer& Acquire(int pointerId, glm::vec2 position);
  void Move(Pointer& pointer, glm::vec2 position);
  void Press(Pointer& pointer, int button);
  void Release(Pointer& pointer);
  void Drag(Pointer& pointer);
  void UpdateHover(PointerEventData& data, GameObject* newEnter);

  // One raycast target as gathered: its object and its rectangle on the screen.
  struct Target {
    GameObject* object;
    std::array<glm::vec3, 4> corners;
  };
  /// The raycast targets, topmost first, gathered again when stale.
  const std::vector<Target>& Targets() const;
  GameObject* TopmostAt(glm::vec2 screenPosition) const;

  // The gathered targets and what they were gathered at.
  struct Stamp {
    std::uint64_t hierarchy = 0, poses = 0, layout = 0;
    int frame = -1;
    int screenWidth = -1, screenHeight = -1;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp Now();
  mutable std::vector<Target> targets_;
  mutable std::vector<Canvas*> canvases_;
  mutable std::vector<Canvas::Element> elements_;
  mutable Stamp gathered_;

  std::map<int, Pointer> pointers_;
  glm::vec2 lastPosition_{0.0f};
  int downFrame_[3] = {-1, -1, -1};
  int upFrame_[3] = {-1, -1, -1};
};

}  // namespace engine
