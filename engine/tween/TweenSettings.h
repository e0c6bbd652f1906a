#pragma once
// Process-wide tween defaults, with the familiar tweening library's values. Reached as
// DOTween::useSafeMode and so on.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

struct TweenSettings {
  /// On: a throwing setter kills its tween and a throwing callback is logged and swallowed.
  /// Off: both exceptions reach the frame loop.
  static inline bool useSafeMode = true;
  static inline Ease defaultEaseType = Ease::OutQuad;
  static inline bool defaultAutoKill = true;
  static inline LoopType defaultLoopType = LoopType::Restart;
};

}  // namespace engine
