#pragma once
// UI_anim_Bt: plays a button's pressed and released states through the animator on the same
// object: pointer down fires the trigger "Pressed", pointer up fires "Normal".
//
//   { "type": "UI_anim_Bt" }     // after the object's Animator
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Animator;
}

class UI_anim_Bt : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Animator> anim;  // taken when the scene starts

  void Start() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
};
