#pragma once
// An animation event: at `time` seconds into its clip the animator calls the handlers that the
// components of its object registered under `functionName` (Animator::RegisterEventHandler).
#include <string>

namespace engine {

struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
};

}  // namespace engine
