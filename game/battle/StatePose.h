#pragma once
// StatePose: shows what an animator is doing with key-framed parts. For each name in `states`
// the legacy Animation `poses` holds a clip of that name; while the animator on this object is
// in the state of that name, the clip plays (from its start when the state begins).
//
//   { "type": "StatePose", "poses": {"ref": ""}, "states": ["Idle", "Hold", "Throw"] }
//
// It only shows things: nothing of the game reads it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Animation;
}

class StatePose : public engine::Behaviour {
 public:
  engine::Ref<engine::Animation> poses;
  std::vector<std::string> states;

  void LateUpdate() override;

 private:
  int shownState_ = 0;
};

void RegisterStatePose();
