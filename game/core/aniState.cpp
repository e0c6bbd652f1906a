/*
 * Connects the animator's "Call" event to a replaceable callback. AniCall is looked up when the
 * event fires, so game code may set or change it after Awake.
 */
#include "game/core/aniState.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

void aniState::Awake() {
  if (engine::Animator* animator = GetComponent<engine::Animator>())
    animator->RegisterEventHandler(this, "Call", [this](const engine::AnimationEvent&) { Call(); });
}

void aniState::Call() {
  if (AniCall) AniCall();
}

void RegisterAniState() {
  engine::ComponentRegistry::Register<aniState>("aniState", [](aniState& a, const engine::FieldReader& f) {
    a.anitor = f.Component<engine::Animator>("anitor");
    a.ani = f.Component<engine::Animation>("ani");
  });
}
