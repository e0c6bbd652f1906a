/*
 * Moves one tween to a point on its timeline and fires the callbacks due there. TweenGoto does the
 * work: it runs Startup once, stores position and loop count, has ApplyTween write the value, then
 * runs the callbacks, stopping as soon as one of them kills the tween. TweenGotoTime first turns a
 * time over all loops into such a position and count. Neither frees anything; the return value
 * tells the caller whether to kill.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSettings.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace engine {

float Tween::FullDuration() const {
  return loops < 0 ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
}

float Tween::Elapsed(bool includeLoops) const {
  if (!includeLoops) return position;
  return static_cast<float>(LoopsBeforePosition()) * duration + position;
}

int Tween::LoopsBeforePosition() const {
  // At a loop's end completedLoops already counts the loop that position still stands in, so one
  // is taken off. With duration 2, position 2 and completedLoops 1 this gives 0, and Elapsed
  // returns 0 * 2 + 2 = 2 instead of 4.
  return position >= duration && completedLoops > 0 ? completedLoops - 1 : completedLoops;
}

float Tween::EasedLoopFraction(bool useInversePosition) const {
  if (duration <= 0.0f) return useInversePosition ? 0.0f : 1.0f;
  const float at = useInversePosition ? duration - position : position;
  return EaseEvaluate(ease, at, duration, easeOvershoot, easePeriod);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
  // A tween of no duration has played none of itself until it completes, then all of it.
  const float instant = isComplete ? 1.0f : 0.0f;
  if (includeLoops) {
    const float full = FullDuration();
    if (std::isinf(full)) return 0.0f;
    return full <= 0.0f ? instant : Elapsed(true) / full;
  }
  return duration <= 0.0f ? instant : position / duration;
}

// An empty weak_ptr also counts as expired, so without the flag a tween that never had a scene
// object as its target would read as gone.
bool Tween::TargetGone() const { return watchesTargetLife && targetLife.expired(); }

bool RunTweenCallback(Tween& t, const std::function<void()>& callback) {
  if (!callback) return t.active;
  if (!TweenSettings::useSafeMode) {
    callback();
    return t.active;
  }
  try {
    callback();
  } catch (const std::exception& error) {
    Log::Warning(std::string("Tween: a callback threw and was ignored: ") + error.what());
  } catch (...) {
    Log::Warning("Tween: a callback threw and was ignored");
  }
  // Read after the call, because the callback may have killed this tween. The object must still
  // exist here, which the manager ensures by holding a BusyScope around tween code.
  return t.active;
}

bool TweenSafeMode() { return TweenSettings::useSafeMode; }

void ReportTweenSetterFailure(const char* what) {
  if (what)
    Log::Warning(std::string("Tween: its target or setter failed, the tween was killed: ") + what);
  else
    Log::Warning("Tween: its target or setter failed, the tween was killed");
}

void RestartTween(Tween& t) {
  t.isPlaying = true;
  t.creationLocked = false;
  t.startupDone = false;
  t.playedOnce = false;
  t.delayComplete = t.delay <= 0.0f;
  t.elapsedDelay = 0.0f;
  t.isComplete = false;
  t.position = 0.0f;
  t.completedLoops = 0;
}

bool TweenGoto(Tween& t, float toPosition, int toCompletedLoops, UpdateMode mode) {
  if (!t.startupDone) {
    t.startupDone = true;
    if (!t.Startup()) return true;
  }
  if (!t.playedOnce && mode == UpdateMode::Update) {
    t.playedOnce = true;
    if (!RunTweenCallback(t, t.onStart)) return false;
  }

  const float prevPosition = t.position;
  const int prevCompletedLoops = t.completedLoops;
  t.completedLoops = toCompletedLoops;
  // Kept so that onComplete fires on the change to complete, not again each time a finished tween
  // is moved to its end.
  const bool wasComplete = t.isComplete;
  if (t.loops != -1) t.isComplete = t.completedLoops == t.loops;
  int newCompletedSteps = 0;
  if (mode == UpdateMode::Update && t.completedLoops > prevCompletedLoops)
    newCompletedSteps = t.completedLoops - prevCompletedLoops;

  t.position = toPosition;
  if (t.position > t.duration) {
    t.position = t.duration;
  } else if (t.position <= 0.0f) {
    // Zero with loops already played means the end of the last loop, not the start of the next.
    // With duration 1, time 2 of 4 loops arrives as loop count 2 and position 0, and is stored as
    // position 1.
    t.position = (t.completedLoops > 0 || t.isComplete) ? t.duration : 0.0f;
  }
  if (t.isPlaying) t.isPlaying = !t.isComplete;

  // Odd loops of a Yoyo play backwards; at the very end of a loop the parity flips.
  const bool useInversePosition =
      t.hasLoops() && t.loopType == LoopType::Yoyo &&
      (t.position < t.duration ? t.completedLoops % 2 != 0 : t.completedLoops % 2 == 0);

  if (t.ApplyTween(prevPosition, prevCompletedLoops, newCompletedSteps, useInversePosition, mode)) return true;
  if (!t.active) return false;  // killed by a nested callback

  // A tween killed by one of its own callbacks fires none of the later ones.
  if (!RunTweenCallback(t, t.onUpdate)) return false;
  if (mode == UpdateMode::Update) {
    for (int i = 0; i < newCompletedSteps; ++i)
      if (!RunTweenCallback(t, t.onStepComplete)) return false;
  }
  if (t.isComplete && !wasComplete && !RunTweenCallback(t, t.onComplete)) return false;
  return t.autoKill && t.isComplete;
}

bool TweenGotoTime(Tween& t, float time, UpdateMode mode) {
  t.isPlaying = false;
  t.delayComplete = true;
  t.elapsedDelay = t.delay;
  // A tween of no duration plays every loop at once.
  int toCompletedLoops = t.duration <= 0.0f ? std::max(t.loops, 1) : static_cast<int>(std::floor(time / t.duration));
  float toPosition = t.duration <= 0.0f ? 0.0f : std::fmod(time, t.duration);
  if (t.loops != -1 && toCompletedLoops >= t.loops) {
    toCompletedLoops = t.loops;
    toPosition = t.duration;
  } else if (toPosition >= t.duration) {
    toPosition = 0.0f;
  }
  return TweenGoto(t, toPosition, toCompletedLoops, mode);
}

}  // namespace engine
