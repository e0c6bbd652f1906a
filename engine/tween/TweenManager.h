#pragma once
// Owns every tween and advances them once per frame, in the Tweens phase of Engine::Step
// (after Update and the routines). The engine instance makes it on first use and frees it,
// with every tween, at Engine::Shutdown.
//
// Tweens are kept in slots addressed by (index, generation), so a TweenHandle to a killed
// tween reads as dead even after its slot is reused. Tweens update in creation order; a
// tween created during the update (for example in an OnComplete) first runs next frame.
// A kill during the update, or from inside any tween code, only marks the tween; it is
// freed once no tween code is running.
#include "engine/base/DeferredList.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace engine {

class TweenManager final : public EngineSystem {
 public:
  static TweenManager& Instance();

  struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never used: a default Id is dead
  };

  /// A tween of type T to hand to Add: one freed earlier and put back to its just-made state
  /// (its buffers keep their capacity), or a new one. The tweens of a steady frame then
  /// allocate nothing.
  template <class T>
  std::unique_ptr<T> Make();
  /// Takes ownership of a new tween and applies the process-wide defaults to it.
  Id Add(std::unique_ptr<Tween> tween);
  /// The live tween behind `id`, or nullptr once it has been killed.
  Tween* Find(Id id) const;
  Id IdOf(const Tween& tween) const;

  /// Kill(true) completes first (OnUpdate, OnComplete), then OnKill fires. Nested tweens
  /// cannot be killed on their own.
  void Kill(Tween& tween, bool complete);
  /// Jumps to the end; false when already complete, endless or nested.
  bool Complete(Tween& tween);
  /// Kills the top-level tweens whose target is `target`; returns the number completed
  /// (with complete) plus the number killed.
  int KillTarget(const void* target, bool complete);
  int KillAll(bool complete);
  /// Live top-level tweens with this target.
  int CountTarget(const void* target) const;
  int ActiveCount() const;
  /// Takes `child` out of the top-level update list: it now runs inside a sequence.
  void Nest(Tween& child);

  /// `dt` is the frame's game time; tweens with an independent update take `unscaledDt`
  /// instead (negative: the same as `dt`).
  void Update(float dt, float unscaledDt = -1.0f);

  void Tick(float dt) override { Update(dt, Time::unscaledDeltaTime()); }
  void OnObjectDestroyed(Object& object) override;
  void Reset() override;

 private:
  friend class Engine;
  TweenManager() : EngineSystem(FramePhase::Tweens) {}

  struct Slot {
    std::unique_ptr<Tween> tween;
    std::uint32_t generation = 1;
  };

  // Holds the walk over order_ while tween code may run (the update, kills and completions
  // that fire callbacks); the outermost one flushes the kills made meanwhile as it closes.
  struct SweepOnExit {
    ~SweepOnExit() { manager.Sweep(); }
    TweenManager& manager;
  };
  struct BusyScope {
    explicit BusyScope(TweenManager& m) : sweep{m}, walk(m.order_.Walk()) {}
    SweepOnExit sweep;      // destroyed last, once the walk has closed
    WalkGuard::Scope walk;
  };

  void MarkKilled(Tween& tween, bool fireOnKill);
  void Sweep();
  void FreeSlot(std::uint32_t index);
  static bool Targets(const Tween& tween, const void* target);

  template <class T>
  static void Renew(Tween& tween);
  template <class T>
  static inline const char kKind = 0;  // its address names the kind
  std::unique_ptr<Tween> TakeSpare(const void* kind);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  // Freed tweens made by Make, renewed, waiting to be made again.
  std::vector<std::unique_ptr<Tween>> spares_;
  // KillTarget's list of matches, and how deep KillTarget calls are nested.
  std::vector<Tween*> killMatching_;
  int killDepth_ = 0;
  // Top-level tweens in creation order (slot indices). Killed and nested ones are dropped,
  // and killed ones freed, by Sweep once no tween code is running.
  DeferredList<std::uint32_t> order_;
};

template <class T>
void TweenManager::Renew(Tween& tween) {
  T& t = static_cast<T&>(tween);
  if constexpr (requires(T& x) { x.TakeBuffers(); }) {
    auto buffers = t.TakeBuffers();
    t.~T();
    new (&t) T();
    t.GiveBuffers(std::move(buffers));
  } else {
    t.~T();
    new (&t) T();
  }
  t.renew = &Renew<T>;
  t.kind = &kKind<T>;
}

template <class T>
std::unique_ptr<T> TweenManager::Make() {
  if (std::unique_ptr<Tween> spare = TakeSpare(&kKind<T>)) return std::unique_ptr<T>(static_cast<T*>(spare.release()));
  auto tween = std::make_unique<T>();
  tween->renew = &Renew<T>;
  tween->kind = &kKind<T>;
  return tween;
}

}  // namespace engine
