#pragma once
// The state of one tween and the time stepping shared by every kind (value tweens,
// rotations, shakes, sequences). The rules follow the familiar tweening library: the
// start value is captured at the first update after the delay, loops advance the
// position, Yoyo loops play mirrored, and a completed auto-kill tween is killed.
//
// Game code never sees this class: it holds a TweenHandle (DOTween.h). The TweenManager
// owns every Tween; a Sequence refers to its nested tweens, which the manager also owns.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Sequence;

class Tween {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings (fixed once the tween is running, except the ease and the callbacks).
  float duration = 0.0f;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  float easeOvershoot = kDefaultEaseOvershoot;
  float easePeriod = 0.0f;
  bool autoKill = true;
  bool isRelative = false;
  bool independentUpdate = false;  // runs on unscaled time (SetUpdate(true))

  // Kill-by-target key and, for scene objects, the liveness token that lets the tween die
  // silently once its target has been freed.
  const void* target = nullptr;
  std::weak_ptr<void> targetLife;
  bool watchesTargetLife = false;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool active = true;  // false once killed; removed by the manager later
  bool isPlaying = true;
  bool creationLocked = false;  // set at the first update: loops, delay and nesting are then fixed
  bool startupDone = false;
  bool playedOnce = false;
  bool delayComplete = true;
  bool isComplete = false;
  float elapsedDelay = 0.0f;
  float position = 0.0f;  // within the current loop
  int completedLoops = 0;

  // Nesting.
  Sequence* sequenceParent = nullptr;
  float sequencedPosition = 0.0f;
  float sequencedEndPosition = 0.0f;

  // The manager's slot for this tween (see TweenManager).
  std::uint32_t slot = 0;
  // Set by TweenManager::Make: how a freed tween of this kind is put back to its just-made
  // state for reuse, and which kind it is.
  void (*renew)(Tween&) = nullptr;
  const void* kind = nullptr;

  bool hasLoops() const { return loops == -1 || loops > 1; }
  /// Duration of all loops; infinity for endless tweens.
  float FullDuration() const;
  float Elapsed(bool includeLoops = true) const;
  /// Loops wholly played before the one `position` is in. On the very end of a loop the
  /// position is still in that loop, so an Incremental loop ends where the next one begins.
  int LoopsBeforePosition() const;
  /// The eased share of the current loop at `position` (counted from the loop's end when
  /// `useInversePosition`). A loop of no duration is played at once: it stands at its end, or
  /// back at its start when played backwards.
  float EasedLoopFraction(bool useInversePosition) const;
  float ElapsedPercentage(bool includeLoops = true) const;

  /// True when the target (or, for a sequence, a nested tween's target) has been freed.
  virtual bool TargetGone() const;
  /// The nested tweens of a sequence; nullptr for every other kind.
  virtual const std::vector<Tween*>* Nested() const { return nullptr; }

  /// Captures the start values. False when the tween cannot run: it is then killed.
  virtual bool Startup() = 0;

  /// Applies the tween at the current `position`. True when it failed and must be killed.
  virtual bool ApplyTween(float prevPosition, int prevCompletedLoops, int newCompletedSteps,
                          bool useInversePosition, UpdateMode mode) = 0;

 protected:
  Tween() = default;
};

/// Puts a live top-level tween back to the state it had when it was made: not started, no
/// time elapsed, delay to run again. Its settings and callbacks stay.
void RestartTween(Tween& t);

/// Moves `t` to `toPosition` within loop `toCompletedLoops`, applies it and fires its
/// callbacks. Returns true when the tween must be killed (failed, or completed with autoKill).
bool TweenGoto(Tween& t, float toPosition, int toCompletedLoops, UpdateMode mode);

/// Moves `t` to `time` counted from its start over all loops (used for nested tweens).
bool TweenGotoTime(Tween& t, float time, UpdateMode mode);

/// Runs a callback under safe mode: an exception is logged and swallowed (rethrown when
/// safe mode is off). Returns whether the tween is still alive afterwards.
bool RunTweenCallback(Tween& t, const std::function<void()>& callback);

/// Whether safe mode is on (TweenSettings::useSafeMode).
bool TweenSafeMode();
/// Logs the failure of a setter that ApplyGuarded caught (`what`: the exception's text, or
/// nullptr when it was not a std::exception).
void ReportTweenSetterFailure(const char* what);

/// Runs a setter under safe mode. Returns true when it threw (the tween must be killed).
/// A template, so the lambdas of every update are called in place, never wrapped (and
/// allocated) as a std::function.
template <class Apply>
bool ApplyGuarded(Apply&& apply) {
  if (!TweenSafeMode()) {
    apply();
    return false;
  }
  try {
    apply();
    return false;
  } catch (const std::exception& error) {
    ReportTweenSetterFailure(error.what());
  } catch (...) {
    ReportTweenSetterFailure(nullptr);
  }
  return true;
}

}  // namespace engine
