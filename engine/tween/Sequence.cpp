#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Sequence::Insert(float atPosition, Tween& child) {
  child.sequenceParent = this;
  child.creationLocked = true;
  child.autoKill = false;
  if (child.loops == -1) child.loops = 1;
  atPosition += child.delay;
  child.delay = 0.0f;
  child.elapsedDelay = 0.0f;
  child.delayComplete = true;
  child.sequencedPosition = atPosition;
  child.sequencedEndPosition = atPosition + child.FullDuration();
  duration = std::max(duration, child.sequencedEndPosition);
  lastInsertTime = atPosition;
  children_.push_back(&child);
}

bool Sequence::TargetGone() const {
  if (Tween::TargetGone()) return true;
  return std::any_of(children_.begin(), children_.end(), [](const Tween* c) { return c->TargetGone(); });
}

bool Sequence::Startup() {
  // Without nested tweens a sequence is still a timer, as long as a callback listens to it.
  const bool anyCallback = onStart || onUpdate || onStepComplete || onComplete || onKill;
  if (children_.empty() && !anyCallback) return false;
  std::stable_sort(children_.begin(), children_.end(),
                   [](const Tween* a, const Tween* b) { return a->sequencedPosition < b->sequencedPosition; });
  return true;
}

bool Sequence::ApplyTween(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
                          UpdateMode mode) {
  // The sequence's ease maps its own time onto the timeline of the nested tweens.
  float prevPos = prevPosition;
  float newPos = position;
  if (ease != Ease::Linear) {
    prevPos = duration * EaseEvaluate(ease, prevPos, duration, easeOvershoot, easePeriod);
    newPos = duration * EaseEvaluate(ease, newPos, duration, easeOvershoot, easePeriod);
  }

  float to = 0.0f;
  // Which way the timeline ran at the previous position. On the very end of a loop, the way of
  // the loop that just ended, whose end the timeline stands on. The position before the ease
  // decides: an overshooting ease takes the eased one past the end in mid-loop.
  const bool prevAtLoopEnd = prevPosition >= duration && prevCompletedLoops > 0;
  const bool prevWasInverse = loopType == LoopType::Yoyo &&
                              (prevAtLoopEnd ? prevCompletedLoops % 2 == 0 : prevCompletedLoops % 2 != 0);
  bool prevPosIsInverse = prevWasInverse;

  // Finish every loop that ended during this step before starting on the new one.
  if (newCompletedSteps > 0) {
    const int cycles = completedLoops;
    const float cyclePosition = position;
    float from = prevPos;
    if (prevAtLoopEnd && loopType == LoopType::Yoyo) {
      // From the end of a loop the first to finish is the next one, which runs the other way.
      prevPosIsInverse = !prevPosIsInverse;
      from = duration - from;
    }
    for (int done = 0; done < newCompletedSteps; ++done) {
      if (done > 0)
        from = to;
      else if (prevPosIsInverse)
        from = duration - from;
      to = prevPosIsInverse ? 0.0f : duration;
      if (ApplyCycle(from, to, mode)) return true;
      if (loopType == LoopType::Yoyo) prevPosIsInverse = !prevPosIsInverse;
    }
    // A nested callback moved or killed the sequence: stop here.
    if (cycles != completedLoops || std::abs(cyclePosition - position) > 1e-7f) return !active;
  }

  if (newCompletedSteps == 1 && isComplete) return false;  // the loop above already reached the end
  float from;
  if (newCompletedSteps > 0 && !isComplete) {
    from = useInversePosition ? duration : 0.0f;
    // A restarting loop first rewinds every nested tween.
    if (loopType == LoopType::Restart && to > 0.0f) ApplyCycle(duration, 0.0f, UpdateMode::Goto);
  } else {
    from = (newCompletedSteps > 0 ? useInversePosition : prevWasInverse) ? duration - prevPos : prevPos;
  }
  return ApplyCycle(from, useInversePosition ? duration - newPos : newPos, mode);
}

bool Sequence::ApplyCycle(float fromPosition, float toPosition, UpdateMode mode) {
  if (toPosition < fromPosition) {
    for (std::size_t i = children_.size(); i-- > 0;) {
      if (!active) return true;
      Tween& child = *children_[i];
      if (child.sequencedEndPosition < toPosition || child.sequencedPosition > fromPosition) continue;
      if (TweenGotoTime(child, std::max(0.0f, toPosition - child.sequencedPosition), mode)) return true;
    }
  } else {
    for (Tween* child : children_) {
      if (!active) return true;
      if (child->sequencedPosition > toPosition || child->sequencedEndPosition < fromPosition) continue;
      if (TweenGotoTime(*child, std::max(0.0f, toPosition - child->sequencedPosition), mode)) return true;
    }
  }
  return false;
}

}  // namespace engine
