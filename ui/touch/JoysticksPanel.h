#pragma once
// JoysticksPanel: an on-screen stick that turns pointer events into the signals the game
// needs. It has a base (`rectTransform`), a handle that follows the finger
// (`handlerbarRect`) and a knob (`barRect`) held within `radius` of the base; the three are
// placed by anchored position in canvas units, so they should share one parent and one
// anchoring (the bottom-left corner of a full-screen parent, where anchored positions and
// screen pixels differ only by the canvas scale).
//
// Two modes, chosen by `isMove`:
//  - floating (true): listens on its parent object through an Event_OnKinroEvent relay.
//    Finger down moves the stick to the finger and sends OnTouchStart(true); finger up sends
//    OnTouchStart(false); the drag's end puts the stick back at its rest position `oldPos`.
//    A press the system cancels (PointerEventData::canceled: the application went to the
//    background mid-touch) sends OnTouchCancel instead of OnTouchStart(false) when that is set,
//    so a subscriber can end the touch without acting on a release.
//    The play screen uses this mode: aiming and throwing start and end with OnTouchStart.
//  - fixed (false): listens on its own object; no finger down/up signal, no jumping.
//
// Every drag movement updates, in this order, Angle (degrees clockwise from straight up;
// straight up reads 360, not 0), the knob, Horizontal and Vertical (knob deflection over
// `radius`) and calls UpdateAngle, UpdateVertical, UpdateHorizontal, UpdateDir and
// UpdateDrag (the pointer's own movement in screen pixels). The direction is taken before the
// handle follows the finger, so the knob lags one drag event behind the finger; when the
// handle sits on the base at that moment the knob goes straight up.
//
// Each handler field holds at most one handler, set by assignment, and is called only when
// set. When the panel is destroyed it takes its begin-drag, drag and end-drag subscriptions back
// from the relay; the down, up and click ones stay there and do nothing once the panel is gone.
// Main thread only (pointer events arrive one at a time).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "ui/touch/Event_OnKinroEvent.h"

#include <functional>
#include <glm/glm.hpp>

namespace engine {
class RectTransform;
}

class JoysticksPanel : public engine::Behaviour {
 public:
  bool isMove = false;
  glm::vec3 oldPos{0.0f};
  float Horizontal = 0.0f;
  float Vertical = 0.0f;
  float Angle = 0.0f;
  bool isEnter = false;
  engine::Ref<engine::RectTransform> handlerbarRect;
  engine::Ref<engine::RectTransform> barRect;
  engine::Ref<engine::RectTransform> rectTransform;
  float radius = 0.0f;
  std::function<void(bool)> BeginJoysticks;
  std::function<void(bool)> OnTouchStart;
  std::function<void()> OnTouchCancel;
  std::function<void(float)> UpdateHorizontal;
  std::function<void(float)> UpdateVertical;
  std::function<void(float)> UpdateAngle;
  std::function<void(glm::vec2)> UpdateDir;
  std::function<void(glm::vec2)> UpdateDrag;
  std::function<void(engine::PointerEventData&)> OnPointEnter;
  engine::Ref<engine::RectTransform> mainCanvas;
  engine::Ref<engine::RectTransform> canvasRect;
  float yScreenHRadio = 1.0f;
  float xSreenWRadio = 1.0f;

  /// Measures the stick and the canvas and subscribes to the pointer events.
  void Start() override;
  /// Takes the begin-drag, drag and end-drag subscriptions back from the relay.
  void OnDestroy() override;

  /// The stick angle for a base-to-handle direction: degrees clockwise from straight up, in
  /// (0, 360]; a zero direction gives 360.
  static float AngleOf(glm::vec2 dir);

 private:
  void TransfomToUguiPos(engine::RectTransform& target) const;
  void TouchStart(engine::PointerEventData& e);
  void TouchEnd(engine::PointerEventData& e);
  void OnParentPanelPointEnter(engine::PointerEventData& e);
  void OnBeginDragEvent(engine::PointerEventData& e);
  void OnOnPointerClick(engine::PointerEventData& e);
  void OnDrag(engine::PointerEventData& e);
  void OnEndDrag(engine::PointerEventData& e);

  engine::Ref<engine::GameObject> listened_;
  engine::SubscriptionId beginDragId_ = 0;
  engine::SubscriptionId dragId_ = 0;
  engine::SubscriptionId endDragId_ = 0;
};
