/*
 * Steps the live tweens each frame and separates killing them from freeing them. Update takes a
 * tween through its delay, Startup and a new position, which TweenGoto applies. MarkKilled clears
 * active at once, so lookups fail from then on, while Sweep frees the slot later. Methods that run
 * callbacks while still using tween pointers hold a BusyScope, since any callback may kill,
 * complete or add tweens. The order_ list holds slot indices, and Sweep is what removes killed and
 * nested tweens from it.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSettings.h"

#include <algorithm>

namespace engine {

namespace {

// Returns the part of `dt` left once the delay has run out; 0 while it still runs.
float ConsumeDelay(Tween& t, float elapsed) {
  // With delay 0.5, 0.4 already waited and a step of 0.3, elapsed is 0.7 and the tween plays the
  // remaining 0.2 in this same frame. Landing exactly on the delay returns 0, so play begins with
  // the next step.
  if (elapsed > t.delay) {
    t.elapsedDelay = t.delay;
    t.delayComplete = true;
    return elapsed - t.delay;
  }
  t.elapsedDelay = elapsed;
  return 0.0f;
}

}  // namespace

TweenManager& TweenManager::Instance() { return Engine::System<TweenManager>(); }

TweenManager::Id TweenManager::Add(std::unique_ptr<Tween> tween) {
  // These overwrite whatever the tween was built with, so ease, autoKill and loopType have to be
  // chosen after Add.
  tween->ease = TweenSettings::defaultEaseType;
  tween->autoKill = TweenSettings::defaultAutoKill;
  tween->loopType = TweenSettings::defaultLoopType;
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    // Growing the vector may move the slots but not the tweens they point to. A Tween pointer
    // therefore survives an Add made by a callback, while a Slot reference would not.
    slots_.emplace_back();
  }
  tween->slot = index;
  slots_[index].tween = std::move(tween);
  order_.Add(index);
  return {index, slots_[index].generation};
}

Tween* TweenManager::Find(Id id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  if (slot.generation != id.generation || !slot.tween || !slot.tween->active) return nullptr;
  return slot.tween.get();
}

TweenManager::Id TweenManager::IdOf(const Tween& tween) const { return {tween.slot, slots_[tween.slot].generation}; }

void TweenManager::Kill(Tween& tween, bool complete) {
  if (!tween.active || tween.sequenceParent) return;
  // Complete may mark the tween killed. Without this scope the sweep that follows would free it
  // before active is read below.
  BusyScope busy(*this);
  if (complete) Complete(tween);
  // Complete has already killed an autoKill tween, and the test keeps onKill from firing a second
  // time.
  if (tween.active) MarkKilled(tween, true);
}

bool TweenManager::Complete(Tween& tween) {
  if (!tween.active || tween.sequenceParent || tween.loops == -1 || tween.isComplete) return false;
  BusyScope busy(*this);
  // Goto mode leaves out onStart and onStepComplete; onUpdate and onComplete still fire. With
  // autoKill off, the tween stays alive, stopped at its end.
  const bool failed = TweenGoto(tween, tween.duration, tween.loops, UpdateMode::Goto);
  tween.isPlaying = false;
  if (tween.active && (failed || tween.autoKill)) MarkKilled(tween, true);
  return true;
}

bool TweenManager::Targets(const Tween& tween, const void* target) {
  return tween.target == target && tween.active && !tween.sequenceParent;
}

int TweenManager::KillTarget(const void* target, bool complete) {
  // Tweens without a target hold nullptr, so a null key would otherwise match all of them.
  if (!target) return 0;
  BusyScope busy(*this);
  // Completion callbacks may kill by target again: the outermost call uses the kept list.
  std::vector<Tween*> nestedMatching;
  std::vector<Tween*>& matching = killDepth_ == 0 ? killMatching_ : nestedMatching;
  matching.clear();
  struct Depth {
    int& depth;
    ~Depth() { --depth; }
  } depth{++killDepth_};
  // Matches are collected before any callback runs, and the pointers stay valid through the passes
  // below because the BusyScope delays freeing.
  for (std::uint32_t index : order_)
    if (Tween* t = slots_[index].tween.get(); t && Targets(*t, target)) matching.push_back(t);

  int count = 0;
  if (complete)
    for (Tween* t : matching)
      if (Complete(*t)) ++count;
  // Counts every match, including those that Complete has just killed. Three matches of which one
  // is endless give 2 completed + 3 killed = 5.
  count += static_cast<int>(matching.size());
  for (Tween* t : matching)
    if (t->active) MarkKilled(*t, true);
  // Tweens that completion callbacks started on the same target go too.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    // The size is read again on each pass, so tweens added by an onKill callback in this loop are
    // reached as well.
    Tween* t = slots_[order_[i]].tween.get();
    if (t && Targets(*t, target)) {
      MarkKilled(*t, true);
      ++count;
    }
  }
  return count;
}

int TweenManager::KillAll(bool complete) {
  BusyScope busy(*this);
  // Fixed before any callback runs: unlike in KillTarget, tweens that the callbacks start are left
  // alive.
  std::vector<Tween*> alive;
  for (std::uint32_t index : order_)
    if (Tween* t = slots_[index].tween.get(); t && t->active && !t->sequenceParent) alive.push_back(t);
  int count = 0;
  if (complete)
    for (Tween* t : alive)
      if (Complete(*t)) ++count;
  count += static_cast<int>(alive.size());
  for (Tween* t : alive)
    if (t->active) MarkKilled(*t, true);
  return count;
}

int TweenManager::CountTarget(const void* target) const {
  int count = 0;
  for (std::uint32_t index : order_)
    if (const Tween* t = slots_[index].tween.get(); t && target && Targets(*t, target)) ++count;
  return count;
}

int TweenManager::ActiveCount() const {
  int count = 0;
  for (std::uint32_t index : order_)
    if (const Tween* t = slots_[index].tween.get(); t && t->active && !t->sequenceParent) ++count;
  return count;
}

// Does not mark the child itself: Sweep and Update recognise a nested tween by its sequenceParent,
// which has to be set on the child separately.
void TweenManager::Nest(Tween& child) {
  // Dropped from order_ at the next sweep; Update skips nested tweens until then.
  order_.Defer();
  (void)child;
}

void TweenManager::MarkKilled(Tween& tween, bool fireOnKill) {
  if (!tween.active) return;
  // Cleared before onKill runs, so a kill made from inside that callback returns at the test
  // above. When no scope is open the tween may be freed before this method returns, and the caller
  // must not touch it afterwards.
  tween.active = false;
  tween.isPlaying = false;
  order_.Defer();
  if (const auto* nested = tween.Nested())
    for (Tween* child : *nested) MarkKilled(*child, false);
  if (fireOnKill && tween.onKill) {
    BusyScope busy(*this);
    RunTweenCallback(tween, tween.onKill);
  }
  Sweep();  // waits for the end of the walk when tween code is running
}

void TweenManager::Update(float dt, float unscaledDt) {
  if (unscaledDt < 0.0f) unscaledDt = dt;
  BusyScope busy(*this);
  const std::size_t count = order_.size();  // tweens created during the walk wait a frame
  for (std::size_t i = 0; i < count; ++i) {
    Tween* t = slots_[order_[i]].tween.get();
    if (!t || !t->active || t->sequenceParent) continue;
    if (t->TargetGone()) {
      MarkKilled(*t, false);  // the target was freed: die silently
      continue;
    }
    if (!t->isPlaying) continue;
    // Set before the test for time, so a playing tween is locked by its first update even in a
    // frame where no time passes.
    t->creationLocked = true;
    float step = t->independentUpdate ? unscaledDt : dt;
    if (step <= 0.0f) continue;  // a frame without time neither starts nor moves a tween

    if (!t->delayComplete) {
      step = ConsumeDelay(*t, t->elapsedDelay + step);
      if (step <= 0.0f) continue;
    }
    // Done before position and duration are read below, so the stepping uses whatever Startup
    // leaves in them. TweenGoto then sees the flag and does not run it again.
    if (!t->startupDone) {
      t->startupDone = true;
      if (!t->Startup()) {
        MarkKilled(*t, true);
        continue;
      }
    }

    float toPosition = t->position;
    int toCompletedLoops = t->completedLoops;
    // Kept out of the loop below, which could never end for an endless tween by subtracting 0. A
    // finite tween plays all its loops in this one step, an endless one plays one loop per update.
    if (t->duration <= 0.0f) {
      toPosition = 0.0f;
      toCompletedLoops = t->loops == -1 ? t->completedLoops + 1 : t->loops;
    } else {
      const bool wasAtEnd = toPosition >= t->duration;
      toPosition += step;
      while (toPosition >= t->duration && (t->loops == -1 || toCompletedLoops < t->loops)) {
        toPosition -= t->duration;
        ++toCompletedLoops;
      }
      // A position resting on a loop's end was already counted, and the while loop counts it
      // again. With duration 1, position 1, completedLoops 1 and a step of 0.25, it reaches 0.25
      // with count 2, which goes back to 1.
      if (wasAtEnd) --toCompletedLoops;
      if (t->loops != -1 && toCompletedLoops >= t->loops) toPosition = t->duration;
    }
    if (TweenGoto(*t, toPosition, toCompletedLoops, UpdateMode::Update) && t->active) MarkKilled(*t, true);
  }
}

void TweenManager::OnObjectDestroyed(Object& object) {
  const void* key = static_cast<const void*>(&object);
  // Keeps MarkKilled from sweeping order_ while this loop is walking it.
  BusyScope busy(*this);
  for (std::uint32_t index : order_) {
    Tween* t = slots_[index].tween.get();
    if (!t || !t->active || t->sequenceParent) continue;
    bool hit = t->target == key;
    if (const auto* nested = t->Nested(); nested && !hit)
      hit = std::any_of(nested->begin(), nested->end(), [key](const Tween* c) { return c->target == key; });
    if (hit) MarkKilled(*t, false);
  }
}

void TweenManager::Reset() {
  if (order_.walking()) {
    // Called from inside tween code: kill everything now, free it when that code returns.
    for (std::uint32_t index : order_)
      if (Tween* t = slots_[index].tween.get()) MarkKilled(*t, false);
    return;
  }
  // Frees nested tweens as well, straight from their slots, and fires no onKill. FreeSlot raises
  // each generation, so handles still held read as dead.
  for (std::uint32_t index = 0; index < slots_.size(); ++index)
    if (slots_[index].tween) FreeSlot(index);
  order_.Defer();
  order_.Flush([](std::uint32_t) { return true; });
}

std::unique_ptr<Tween> TweenManager::TakeSpare(const void* kind) {
  for (std::size_t i = spares_.size(); i-- > 0;)
    if (spares_[i]->kind == kind) {
      std::unique_ptr<Tween> spare = std::move(spares_[i]);
      // The last spare fills the gap, as order does not matter here. If the match is itself the
      // last, an already empty pointer is moved onto itself and then popped.
      spares_[i] = std::move(spares_.back());
      spares_.pop_back();
      return spare;
    }
  return nullptr;
}

void TweenManager::FreeSlot(std::uint32_t index) {
  // Kept for reuse up to a bound, renewed now so that nothing it captured outlives it.
  static constexpr std::size_t kMaxSpares = 512;
  Slot& slot = slots_[index];
  if (slot.tween && slot.tween->renew && spares_.size() < kMaxSpares) {
    slot.tween->renew(*slot.tween);
    spares_.push_back(std::move(slot.tween));
  }
  slot.tween.reset();
  // From here on, ids given out for the old tween no longer match, even when the slot is used
  // again.
  ++slot.generation;
  freeSlots_.push_back(index);
}

void TweenManager::Sweep() {
  // Free killed top-level tweens with their nested ones; drop nested ones from the list.
  order_.Flush([this](std::uint32_t index) {
    Tween* t = slots_[index].tween.get();
    // Its sequence may have been freed earlier in this same pass, which emptied this slot too.
    if (!t) return true;
    if (t->sequenceParent) return true;  // runs inside its sequence, which also frees it
    if (t->active) return false;
    if (const auto* nested = t->Nested())
      for (Tween* child : *nested) FreeSlot(child->slot);
    // Comes after the children because their list belongs to the sequence, which this call renews
    // or destroys.
    FreeSlot(index);
    return true;
  });
}

}  // namespace engine
