/*
 * Turns pointer events and the interactable switch into one selection state, and fades the target
 * graphic to that state's colour. The pointer handlers set or clear one of two flags and then call
 * ApplyTint, which works the state out afresh instead of storing it. LateUpdate repeats ApplyTint,
 * so a change in a canvas group above shows without any pointer event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && GroupStateAt(gameObject()).interactable; }

// The order of the tests is the priority: held down with the pointer outside is still Pressed, and
// Disabled wins over both flags.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyTint() {
  Graphic* graphic = targetGraphic.get();
  if (!graphic || transition != Transition::ColorTint) return;
  glm::vec4 tint = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
  }
  graphic->CrossFadeColor(tint * colors.colorMultiplier, colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyTint();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(); }

// Clearing both flags makes a later OnEnable start from Normal or Disabled; the graphic goes back
// to white with a zero fade time.
void Selectable::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
  if (Graphic* graphic = targetGraphic.get()) graphic->CrossFadeColor(glm::vec4(1.0f), 0.0f, true, true);
}

void Selectable::LateUpdate() { ApplyTint(); }

}  // namespace engine
