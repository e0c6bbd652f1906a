#pragma once
// What game code holds for a running tween: a small value that reads as dead once the
// tween has been killed (also when it completed and auto-killed). Every setter returns
// the handle so that calls chain as in the familiar library:
//
//   DOMove(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// Calls on a dead handle do nothing. Loops, delay and relative mode can only be set before
// the tween's first update; the ease and the callbacks can be changed at any time.
//
// Not a Ref<Tween>: a Ref needs a life token in each referent, and tweens are many, short and
// owned by the manager's slots, whose (index, generation) already reads as dead once killed.
#include "engine/tween/TweenManager.h"

#include <functional>

namespace engine {

class Object;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(TweenManager::Id id) : id_(id) {}

  TweenManager::Id id() const { return id_; }
  bool IsActive() const { return tween() != nullptr; }
  explicit operator bool() const { return IsActive(); }
  bool IsPlaying() const;
  bool IsComplete() const;
  /// One loop's duration, or all loops' (infinity for endless tweens).
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;

  TweenHandle SetEase(Ease ease) const;
  /// `overshoot` is the Back eases' overshoot or the Elastic eases' amplitude.
  TweenHandle SetEase(Ease ease, float overshoot) const;
  TweenHandle SetEase(Ease ease, float amplitude, float period) const;
  /// loops -1 is endless; below -1 counts as -1 and 0 as 1.
  TweenHandle SetLoops(int loops) const;
  TweenHandle SetLoops(int loops, LoopType loopType) const;
  TweenHandle SetDelay(float seconds) const;
  /// With true, the tween runs on unscaled time: it goes on while Time::timeScale() is 0
  /// (interface animations over a held game).
  TweenHandle SetUpdate(bool isIndependentUpdate) const;
  TweenHandle SetAutoKill(bool autoKill = true) const;
  /// The end value counts from the start value.
  TweenHandle SetRelative(bool relative = true) const;
  /// The key for DOTween::Kill(target). A scene object also ends the tween, silently,
  /// when it is destroyed.
  TweenHandle SetTarget(const Object* target) const;
  TweenHandle SetTarget(const void* key) const;

  TweenHandle OnStart(std::function<void()> callback) const;
  TweenHandle OnUpdate(std::function<void()> callback) const;
  /// After each loop (also the last).
  TweenHandle OnStepComplete(std::function<void()> callback) const;
  TweenHandle OnComplete(std::function<void()> callback) const;
  TweenHandle OnKill(std::function<void()> callback) const;

  /// With `complete`, first jumps to the end (OnUpdate, OnComplete; nothing for endless
  /// tweens); OnKill fires last.
  void Kill(bool complete = false) const;
  void Complete() const;

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
    return a.id_.index == b.id_.index && a.id_.generation == b.id_.generation;
  }

 protected:
  Tween* tween() const { return TweenManager::Instance().Find(id_); }
  TweenManager::Id id_;
};

/// A handle to a sequence, which can also take nested tweens. Tweens can be added only
/// before the sequence's first update, and only tweens that have not run yet.
class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(TweenManager::Id id) : TweenHandle(id) {}

  /// At the current end of the timeline.
  SequenceHandle Append(const TweenHandle& child) const;
  /// At the same place as the previously added tween.
  SequenceHandle Join(const TweenHandle& child) const;
  SequenceHandle Insert(float atPosition, const TweenHandle& child) const;
  /// Lengthens the timeline by `seconds` of nothing.
  SequenceHandle AppendInterval(float seconds) const;
};

}  // namespace engine
