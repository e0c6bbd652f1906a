/*
 * Turns each call on a handle into a fresh lookup of its tween by id, so no pointer is kept that
 * could outlive the tween. Queries on a dead tween return zero or false, and setters leave it
 * alone and return the handle. Settings that shape the timeline are refused once creationLocked is
 * set, while kills and completions go through the manager, which controls when tweens are freed.
 * Adding to a sequence checks both tweens first, then updates the sequence and the manager's list.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {

bool TweenHandle::IsPlaying() const {
  const Tween* t = tween();
  return t && t->isPlaying;
}

bool TweenHandle::IsComplete() const {
  const Tween* t = tween();
  return t && t->isComplete;
}

float TweenHandle::Duration(bool includeLoops) const {
  const Tween* t = tween();
  if (!t) return 0.0f;
  return includeLoops ? t->FullDuration() : t->duration;
}

float TweenHandle::Elapsed(bool includeLoops) const {
  const Tween* t = tween();
  return t ? t->Elapsed(includeLoops) : 0.0f;
}

float TweenHandle::ElapsedPercentage(bool includeLoops) const {
  const Tween* t = tween();
  return t ? t->ElapsedPercentage(includeLoops) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
  const Tween* t = tween();
  return t ? t->completedLoops : 0;
}

TweenHandle TweenHandle::SetEase(Ease ease) const { return SetEase(ease, kDefaultEaseOvershoot, 0.0f); }

TweenHandle TweenHandle::SetEase(Ease ease, float overshoot) const { return SetEase(ease, overshoot, 0.0f); }

// Not held back by creationLocked: EasedLoopFraction reads these three fields at each evaluation,
// so a change in mid run shows from the next one. The shorter overloads end here too, and put the
// values they don't take back to their defaults.
TweenHandle TweenHandle::SetEase(Ease ease, float amplitude, float period) const {
  if (Tween* t = tween()) {
    t->ease = ease;
    t->easeOvershoot = amplitude;
    t->easePeriod = period;
  }
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops) const {
  const Tween* t = tween();
  return SetLoops(loops, t ? t->loopType : LoopType::Restart);
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType loopType) const {
  Tween* t = tween();
  if (!t || t->creationLocked) return *this;
  // The stepping code tests for exactly -1 to recognise an endless tween, so -5 becomes -1. A
  // count of 0 would match completedLoops before anything had played and read as complete, so it
  // becomes 1.
  if (loops < -1) loops = -1;
  if (loops == 0) loops = 1;
  t->loops = loops;
  t->loopType = loopType;
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  Tween* t = tween();
  if (!t || t->creationLocked) return *this;
  t->delay = seconds;
  // Must change together with delay: the update looks only at this flag to decide whether there is
  // a delay to run. Zero or negative seconds mean no delay.
  t->delayComplete = seconds <= 0.0f;
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool isIndependentUpdate) const {
  if (Tween* t = tween(); t && !t->creationLocked) t->independentUpdate = isIndependentUpdate;
  return *this;
}

TweenHandle TweenHandle::SetAutoKill(bool autoKill) const {
  // A nested tween is freed along with its sequence, so its own autoKill is left as it is.
  if (Tween* t = tween(); t && !t->sequenceParent) t->autoKill = autoKill;
  return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
  if (Tween* t = tween(); t && !t->creationLocked) t->isRelative = relative;
  return *this;
}

TweenHandle TweenHandle::SetTarget(const Object* target) const {
  if (Tween* t = tween()) {
    // Stored as the address of the Object base, the same form OnObjectDestroyed compares against.
    t->target = static_cast<const void*>(target);
    // A null target turns the watch off; with it on, the empty token would read as expired and the
    // next update would kill the tween.
    t->watchesTargetLife = target != nullptr;
    t->targetLife = target ? target->LifeToken() : std::weak_ptr<void>();
  }
  return *this;
}

TweenHandle TweenHandle::SetTarget(const void* key) const {
  if (Tween* t = tween()) {
    t->target = key;
    // A plain key has no lifetime to follow, and a token left from an earlier object would end the
    // tween when that object is freed.
    t->watchesTargetLife = false;
    t->targetLife.reset();
  }
  return *this;
}

TweenHandle TweenHandle::OnStart(std::function<void()> callback) const {
  if (Tween* t = tween()) t->onStart = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
  if (Tween* t = tween()) t->onUpdate = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnStepComplete(std::function<void()> callback) const {
  if (Tween* t = tween()) t->onStepComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (Tween* t = tween()) t->onComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnKill(std::function<void()> callback) const {
  if (Tween* t = tween()) t->onKill = std::move(callback);
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  if (Tween* t = tween()) TweenManager::Instance().Kill(*t, complete);
}

void TweenHandle::Complete() const {
  if (Tween* t = tween()) TweenManager::Instance().Complete(*t);
}

namespace {

// Why `child` cannot go into `sequence`, or nullptr when it can.
const char* NestingProblem(const Tween* sequence, const Tween* child) {
  // The null tests come before the reads they protect. A null sequence stands for a dead handle or
  // for a tween that is not a Sequence, since the caller's dynamic_cast gives nullptr for both.
  if (!sequence) return "the sequence is dead";
  if (sequence->creationLocked) return "the sequence has already started";
  if (!child) return "the tween is dead";
  if (child == sequence) return "a sequence cannot contain itself";
  if (child->sequenceParent) return "the tween is already nested";
  if (child->creationLocked) return "the tween has already started";
  return nullptr;
}

}  // namespace

SequenceHandle SequenceHandle::Insert(float atPosition, const TweenHandle& child) const {
  TweenManager& manager = TweenManager::Instance();
  auto* sequence = dynamic_cast<Sequence*>(tween());
  Tween* nested = manager.Find(child.id());
  if (const char* problem = NestingProblem(sequence, nested)) {
    Log::Warning(std::string("Tween: cannot add to the sequence: ") + problem);
    return *this;
  }
  // Both calls are needed: one places the tween on the sequence's timeline, the other has the
  // manager drop it from the top-level list.
  sequence->Insert(atPosition, *nested);
  manager.Nest(*nested);
  return *this;
}

SequenceHandle SequenceHandle::Append(const TweenHandle& child) const {
  const Tween* sequence = tween();
  // A dead sequence passes 0 here, and Insert then logs the problem.
  return Insert(sequence ? sequence->duration : 0.0f, child);
}

SequenceHandle SequenceHandle::Join(const TweenHandle& child) const {
  const auto* sequence = dynamic_cast<const Sequence*>(tween());
  return Insert(sequence ? sequence->lastInsertTime : 0.0f, child);
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
  Tween* sequence = tween();
  // Only the end of the timeline moves: with duration 1, an interval of 0.5 makes the next Append
  // start at 1.5. Zero and negative values are ignored, so the timeline can't shrink.
  if (sequence && !sequence->creationLocked && seconds > 0.0f) sequence->duration += seconds;
  return *this;
}

}  // namespace engine
