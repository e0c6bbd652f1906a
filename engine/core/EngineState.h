#pragma once
// Internal to engine/core: what one engine instance owns. It is made on first use (the first
// scene, object or frame) and freed, with everything in it, by Engine::Shutdown; the next use
// makes a fresh one. The static façade (Engine, SceneManager, GameObject::Create, Destroy)
// reaches it through EngineState::Get.
//
// The registered systems are not part of it: they are process-lifetime singletons of the
// higher engine folders and stay registered (Shutdown drops their state with Reset).
#include "engine/base/DeferredList.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class Object;

struct DestroyEntry {
  Object* object;  // nullptr once handled (the mark the sweep's Flush drops)
  std::weak_ptr<void> token;
  double atTime;  // 0: this frame's sweep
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

  EngineState() { Time::clock_ = &clock; }
  ~EngineState() { Time::clock_ = nullptr; }
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  /// The instance, made on first use.
  static EngineState& Get();
  /// Frees the instance (Engine::Shutdown, once its scenes are empty).
  static void Free();
};

}  // namespace engine
