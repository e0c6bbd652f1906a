/*
 * Turns pointer presses and releases into animator triggers, using the animator fetched in Start
 * and doing nothing without one.
 */
#include "ui/widgets/UI_anim_Bt.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

void UI_anim_Bt::Start() { anim = GetComponent<engine::Animator>(); }

void UI_anim_Bt::OnPointerDown(engine::PointerEventData&) {
  if (anim) anim->SetTrigger("Pressed");
}

void UI_anim_Bt::OnPointerUp(engine::PointerEventData&) {
  if (anim) anim->SetTrigger("Normal");
}
