#pragma once
// Three components that only show things, so every press and the capture beam answer within a
// frame; neither changes what the game computes.
//
// ButtonPressFeedback (on a button): the button shrinks to 0.93 while pressed and springs back
// through 1.05 to 1 in about 120 ms when released.
//
//   { "type": "ButtonPressFeedback" }
//
// CrosshairFeedback (on the crosshair): the crosshair grows to 1.2 while the player's capture
// beam is on and eases back when it goes off. Whenever the crosshair is shown again it puts the
// refused-capture mark `errorMark` back at rest (scale 0): a refusal cut short by the end of a
// level would otherwise leave the mark standing over the next one.
//
//   { "type": "CrosshairFeedback", "errorMark": {"ref": ".../Crosshair/Error"} }
//
// CaptureBarFeedback (on the capture bar, next to a CanvasGroup): the bar is seen only while its
// `fill` has something in it, so an empty bar's back does not lie across the monsters under the
// crosshair between captures.
//
//   { "type": "CaptureBarFeedback", "fill": {"ref": ".../CaptureBar/Fill"} }
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

class ButtonPressFeedback : public engine::Behaviour,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
};

class CrosshairFeedback : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> errorMark;
  float beamScale = 1.2f;
  /// Seconds to cover most of the way to the new size.
  float response = 0.08f;

  void OnEnable() override;
  void Update() override;
};

class CaptureBarFeedback : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> fill;

  void OnEnable() override;
  void LateUpdate() override;
};
