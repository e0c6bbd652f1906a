#pragma once
// A snapshot of the state an animator layer is playing.
#include "engine/anim/StringHash.h"

#include <string>

namespace engine {

struct AnimatorStateInfo {
  int fullPathHash = 0;   // StringToHash("Base Layer.<state>")
  int shortNameHash = 0;  // StringToHash("<state>")
  /// Time in the state divided by the clip's duration: the integer part counts completed loops.
  float normalizedTime = 0.0f;
  /// The clip's duration in seconds.
  float length = 0.0f;
  /// The state's speed, and the value of its speed parameter (1 without one).
  float speed = 1.0f;
  float speedMultiplier = 1.0f;
  bool loop = false;

  /// True for the state's name or its full path ("Idle" or "Base Layer.Idle").
  bool IsName(const std::string& name) const {
    const int hash = StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
  }
};

}  // namespace engine
