#pragma once
// aniState: the relay through which animation events reach game code. Animation clips bind
// their event function to Call(); game code sets AniCall to what the next event means (the
// monsters' hit frame, the player's release frame).
//
//   { "type": "aniState", "anitor": {"ref": ""} }    // the animator, usually on the same object
//
// An animation event named "Call" on this object's animator reaches Call() (bound on wake).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Animation;
class Animator;
}  // namespace engine

class aniState : public engine::Behaviour {
 public:
  std::function<void()> AniCall;     // what the animation event runs, or empty
  engine::Ref<engine::Animation> ani;  // legacy animation; unused by the game
  engine::Ref<engine::Animator> anitor;

  /// Binds the animation event "Call" of this object's animator to Call().
  void Awake() override;
  /// Runs AniCall when it is set.
  void Call();
};

void RegisterAniState();
