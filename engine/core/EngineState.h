#pragma once
// Internal to engine/core: what one engine instance owns. It is made on first use (the first
// scene, object or frame) and freed, with everything in it, by Engine::Shutdown; the next use
// makes a fresh one. The static façade (Engine, SceneManager, GameObject::Create, Destroy)
// reaches it through EngineState::Get.
//
// It owns the systems too (physics, tweens, navigation, ...): each is made by Engine::System<T>
// the first time it is asked for and freed by Shutdown, in the reverse of the order they run
// in, before the rest of the instance. It owns the routine scheduler's state, bound while the
// instance lives.
#include "engine/base/DeferredList.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Object;

struct DestroyEntry {
  Object* object;  // nullptr once handled (the mark the sweep's Flush drops)
  std::weak_ptr<void> token;
  double atTime;  // 0: this frame's sweep
};

// The systems the frame loop drives: the instance's own and the ones registered by pointer.
struct SystemTable {
  std::array<EngineSystem*, kTickingPhaseCount> phases{};  // the system of each ticking phase
  // Every system, ticking ones in phase order, then the untimed ones in registration order:
  // the order of Reset and of the destruction notices, and reversed, of freeing.
  std::vector<EngineSystem*> all;
  // The systems the instance made, by type slot (Engine::System<T>); null while not made.
  // `made` holds the same pointers for Engine's inline lookup.
  std::vector<std::unique_ptr<EngineSystem>> owned;
  std::vector<EngineSystem*> made;

  /// Takes `system` into `slot` (filed with Add first).
  EngineSystem& Adopt(int slot, std::unique_ptr<EngineSystem> system);
  /// Points Engine's lookup at `made`, or at nothing (`live` false: the instance is going).
  void Publish(bool live);

  /// Files `system` under its phase. Throws std::logic_error when the phase is taken.
  void Add(EngineSystem* system);
  /// Frees the owned systems, last declared first; one a destructor makes meanwhile goes too.
  void FreeOwned();
};

struct EngineState {
  // The frame loop's clock: Time reads `clock`; the accumulator stays with the loop.
  FrameClock clock;
  float maximumDeltaTime = 1.0f / 3.0f;
  double fixedAccumulator = 0.0;
  double fixedTime = 0.0;  // summed in double: a float sum of 0.02 s steps drifts
  bool stepping = false;

  // Walked by the end-of-frame sweep, whose OnDestroy hooks may queue (and clear) entries.
  DeferredList<DestroyEntry> destroyQueue;

  // The scenes: the active one and the one that holds DontDestroyOnLoad objects.
  std::unique_ptr<Scene> active = std::make_unique<Scene>("Main");
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  SceneManager::SceneLoader loader;
  bool loading = false;
  std::optional<std::string> pendingLoad;

  SystemTable systems;
  std::unique_ptr<RoutineSchedulerState, void (*)(RoutineSchedulerState*)> routines = RoutineScheduler::NewState();

  EngineState() {
    Time::clock_ = &clock;
    RoutineScheduler::Bind(routines.get());
  }
  ~EngineState() {
    // The scenes (empty after Shutdown's Reset) go while the routines are still bound.
    active.reset();
    persistent.reset();
    RoutineScheduler::Bind(nullptr);
    Time::clock_ = nullptr;
  }
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  /// The instance, made on first use.
  static EngineState& Get();
  /// Frees the instance (Engine::Shutdown, once its scenes are empty).
  static void Free();
};

}  // namespace engine
