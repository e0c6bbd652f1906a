#pragma once
// Button: invokes onClick when it is clicked (left button or finger, pressed and released on
// it) while it is active and interactable.
//
//   button->onClick.AddListener([this] { StartGameClick(); });
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  using ButtonClickedEvent = UIEvent<>;
  ButtonClickedEvent onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  /// What a click does: invokes onClick when the button is active and interactable.
  void Press();
};

}  // namespace engine
