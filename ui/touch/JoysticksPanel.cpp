/*
 * Turns pointer events from a relay into stick positions and callbacks. Start measures the stick
 * and the canvas and subscribes; the measured radius and pixel-to-canvas ratios are then used by
 * the later handlers. A touch places the parts, each drag event derives an angle from where they
 * stand and moves the knob along it, and the drag's end resets them and reports zero deflection.
 * Start has to run before any of this, since it also records the rest position the floating stick
 * returns to.
 */
#include "ui/touch/JoysticksPanel.h"

#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {

glm::vec2 Xy(const glm::vec3& v) { return {v.x, v.y}; }

// Normalised like the familiar engine's vectors: too short a vector becomes zero.
glm::vec2 Normalized(glm::vec2 v) {
  const float m = glm::length(v);
  return m > 1e-5f ? v / m : glm::vec2(0.0f);
}

}  // namespace

// Measures the unsigned angle from straight up, then uses the sign of x to tell right from left.
// Right (1, 0) gives 90; left (-1, 0) also measures 90 but becomes 180 - (90 - 180) = 270;
// straight down gives 180 on either path.
float JoysticksPanel::AngleOf(glm::vec2 dir) {
  const glm::vec2 n = Normalized(dir);
  const glm::vec2 up{0.0f, 1.0f};
  // This is about 1 for a usable direction and 0 for one too short to normalise, which the next
  // line must not divide by.
  const float d = std::sqrt(glm::dot(n, n) * glm::dot(up, up));
  const float h = d < 1e-15f ? 0.0f : std::acos(std::clamp(glm::dot(n, up) / d, -1.0f, 1.0f)) * 57.29578f;
  // z of (n, 0) x (0, 1, 0) is n.x: the right half turns clockwise from up, the left half
  // counts on towards 360 (straight up, with n.x 0, lands there too).
  const float c = n.x;
  return c > 0.0f ? h : 180.0f - (h - 180.0f);
}

void JoysticksPanel::Start() {
  engine::RectTransform& own = engine::RequireRectTransform(gameObject());
  radius = 0.5f * own.rect().width;
  const glm::vec2 anchored = own.anchoredPosition();
  // Read before any touch has moved the stick, so it is the place laid out in the scene.
  oldPos = {anchored.x, anchored.y, 0.0f};

  canvasRect = mainCanvas;
  const engine::Camera* camera = engine::Camera::main();
  const int pixelWidth = camera ? camera->pixelWidth() : engine::Device::cameraPixelWidth();
  const int pixelHeight = camera ? camera->pixelHeight() : engine::Device::cameraPixelHeight();
  if (canvasRect && pixelWidth > 0 && pixelHeight > 0) {
    const engine::Rect canvas = canvasRect->rect();
    // Canvas units per screen pixel: a canvas 1080 wide on 540 pixels gives 2. Without a canvas or
    // a pixel size both ratios keep their default of 1.
    xSreenWRadio = canvas.width / static_cast<float>(pixelWidth);
    yScreenHRadio = canvas.height / static_cast<float>(pixelHeight);
  }

  // The handlers hold the panel by Ref: the pointer-down, pointer-up and click subscriptions
  // stay with the relay after the panel is gone, and must then do nothing.
  const engine::Ref<JoysticksPanel> self(this);
  // Wraps a member function as a relay handler, so every subscription below gets the same check
  // that the panel still exists.
  auto call = [self](void (JoysticksPanel::*reaction)(engine::PointerEventData&)) {
    return [self, reaction](engine::PointerEventData& e) {
      if (JoysticksPanel* panel = self.get()) (panel->*reaction)(e);
    };
  };
  if (isMove) {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    engine::GameObject& target = parent->gameObject();
    listened_ = &target;
    Event_OnKinroEvent* relay = Event_OnKinroEvent::Add(target);
    relay->OnPointerDownEvent.Subscribe(call(&JoysticksPanel::TouchStart));
    relay->OnPointerEventUpEvent.Subscribe(call(&JoysticksPanel::TouchEnd));
    // Only the three drag ids are kept, because OnDestroy takes back just those.
    beginDragId_ = relay->OnBeginDragEvent.Subscribe(call(&JoysticksPanel::OnParentPanelPointEnter));
    dragId_ = relay->OnDragEvent.Subscribe(call(&JoysticksPanel::OnDrag));
    endDragId_ = relay->OnEndDragEvent.Subscribe(call(&JoysticksPanel::OnEndDrag));
    relay->OnPointerClickEvent.Subscribe(call(&JoysticksPanel::OnOnPointerClick));
  } else {
    listened_ = &gameObject();
    Event_OnKinroEvent* relay = Event_OnKinroEvent::Add(gameObject());
    relay->OnPointerClickEvent.Subscribe(call(&JoysticksPanel::OnOnPointerClick));
    beginDragId_ = relay->OnBeginDragEvent.Subscribe(call(&JoysticksPanel::OnBeginDragEvent));
    dragId_ = relay->OnDragEvent.Subscribe(call(&JoysticksPanel::OnDrag));
    endDragId_ = relay->OnEndDragEvent.Subscribe(call(&JoysticksPanel::OnEndDrag));
  }
}

void JoysticksPanel::OnDestroy() {
  // The pointer-down, pointer-up and click subscriptions stay with the relay (their handlers
  // find the panel gone and do nothing).
  try {
    engine::GameObject* target = listened_.get();
    // A target that is gone or going takes its relay with it, so there is nothing to unsubscribe
    // from.
    if (!target || target->IsDestroyPending()) return;
    // Add returns the relay that Start put on this object, where the stored ids belong.
    Event_OnKinroEvent* relay = Event_OnKinroEvent::Add(*target);
    relay->OnBeginDragEvent.Unsubscribe(beginDragId_);
    relay->OnDragEvent.Unsubscribe(dragId_);
    relay->OnEndDragEvent.Unsubscribe(endDragId_);
  } catch (...) {
    // Taking subscriptions back on the way out never stops the destruction.
  }
}

void JoysticksPanel::TransfomToUguiPos(engine::RectTransform& target) const {
  const glm::vec3 pointer = engine::Input::mousePosition();
  // The pointer's pixels count from the screen's bottom-left corner, so scaling alone is enough
  // only for a target anchored there.
  target.SetAnchoredPosition({pointer.x * xSreenWRadio, pointer.y * yScreenHRadio});
}

void JoysticksPanel::TouchStart(engine::PointerEventData&) {
  // All three parts go to the same point, so the stick starts the touch with no deflection.
  if (rectTransform) TransfomToUguiPos(*rectTransform);
  if (handlerbarRect) TransfomToUguiPos(*handlerbarRect);
  if (barRect) TransfomToUguiPos(*barRect);
  if (OnTouchStart) OnTouchStart(true);
}

void JoysticksPanel::TouchEnd(engine::PointerEventData& e) {
  // Without an OnTouchCancel handler a cancelled press falls through and is reported as an
  // ordinary release, so the subscriber still learns that the touch ended.
  if (e.canceled && OnTouchCancel) {
    OnTouchCancel();
    return;
  }
  if (OnTouchStart) OnTouchStart(false);
}

void JoysticksPanel::OnParentPanelPointEnter(engine::PointerEventData&) {
  // Despite its name this runs when a drag begins; it moves the base to where the pointer is now,
  // which may be some way from the press.
  if (isMove && rectTransform) TransfomToUguiPos(*rectTransform);
  if (BeginJoysticks) BeginJoysticks(true);
  isEnter = true;
}

void JoysticksPanel::OnBeginDragEvent(engine::PointerEventData&) {
  if (BeginJoysticks) BeginJoysticks(true);
}

void JoysticksPanel::OnOnPointerClick(engine::PointerEventData& e) {
  if (OnPointEnter) OnPointEnter(e);
}

void JoysticksPanel::OnDrag(engine::PointerEventData& e) {
  if (!handlerbarRect || !barRect || !rectTransform) return;
  engine::RectTransform& handle = *handlerbarRect;
  engine::RectTransform& knob = *barRect;
  engine::RectTransform& base = *rectTransform;

  // Taken before the handle follows this event: the knob shows the previous direction.
  const glm::vec2 dir = Xy(handle.localPosition()) - Xy(base.localPosition());
  const float a = AngleOf(dir);

  TransfomToUguiPos(handle);
  // The handle follows the finger without limit, while the knob's distance is capped here. At
  // radius 100 a finger 250 away puts the knob at 100.
  float w = glm::distance(handle.anchoredPosition(), base.anchoredPosition());
  if (w >= radius) w = radius;
  const float rad = a * 0.017453292f;
  // The angle runs clockwise from up, so sine gives x and cosine gives y: 90 degrees points to (1,
  // 0).
  knob.SetAnchoredPosition(base.anchoredPosition() + w * glm::vec2(std::sin(rad), std::cos(rad)));

  // The fields are all set before the first callback, so a handler that reads the panel finds
  // values of the same event.
  Angle = a;
  // A stick without size has no deflection to report.
  Horizontal = radius > 0.0f ? (knob.localPosition().x - base.localPosition().x) / radius : 0.0f;
  Vertical = radius > 0.0f ? (knob.localPosition().y - base.localPosition().y) / radius : 0.0f;

  if (UpdateAngle) UpdateAngle(Angle);
  if (UpdateVertical) UpdateVertical(Vertical);
  if (UpdateHorizontal) UpdateHorizontal(Horizontal);
  if (UpdateDir) UpdateDir(dir);
  if (UpdateDrag) UpdateDrag(e.delta);
}

void JoysticksPanel::OnEndDrag(engine::PointerEventData&) {
  // In fixed mode these zero positions are the final ones; in floating mode the anchored rest
  // position set below replaces them.
  if (handlerbarRect) handlerbarRect->SetLocalPosition(glm::vec3(0.0f));
  if (barRect) barRect->SetLocalPosition(glm::vec3(0.0f));
  Horizontal = 0.0f;
  Vertical = 0.0f;
  if (isMove) {
    const glm::vec2 rest{oldPos.x, oldPos.y};
    if (rectTransform) rectTransform->SetAnchoredPosition(rest);
    if (handlerbarRect) handlerbarRect->SetAnchoredPosition(rest);
    if (barRect) barRect->SetAnchoredPosition(rest);
  }
  isEnter = false;
  // Zero deflection is sent before the end of the drag, so a subscriber reacting to
  // BeginJoysticks(false) has already seen the stick centred. Angle keeps its last value and is
  // not sent again.
  if (UpdateVertical) UpdateVertical(0.0f);
  if (UpdateHorizontal) UpdateHorizontal(0.0f);
  if (BeginJoysticks) BeginJoysticks(false);
}
