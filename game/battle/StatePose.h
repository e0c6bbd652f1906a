#pragma once
// StatePose: shows what an animator is doing with key-framed parts. For each name in `states`
// the legacy Animation `poses` holds a clip of that name; while the animator on this object is
// in the state of that name, the clip plays (from its start when the state begins). When the
// state named `soundState` begins, `sound` plays through the game's audio manager (so it keeps
// quiet while sounds are off): the hand's throw swing gives its whoosh at once.
//
//   { "type": "StatePose", "poses": {"ref": ""}, "states": ["Idle", "Hold", "Throw"],
//     "soundState": "Throw", "sound": {"resource": "sounds/whoosh"} }
//
// It only shows things: nothing of the game reads it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AudioClip;
}

class StatePose : public engine::Behaviour {
 public:
  engine::Ref<engine::Animation> poses;
  std::vector<std::string> states;
  std::string soundState;
  std::shared_ptr<engine::AudioClip> sound;

  void LateUpdate() override;

 private:
  int shownState_ = 0;
};

void RegisterStatePose();
