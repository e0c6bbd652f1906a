/*
 * Turns per-component state flags into hook calls. Wake sets the awoken flag, RunStarts requires
 * it and sets the started flag, and RunHook requires that one, so Awake comes before Start and
 * Start before the frame hooks. Each flag changes before its hook runs, so a hook that re-enters
 * or throws is not run a second time.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/EngineState.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine::lifecycle {

void Wake(Component& c) {
  if (!c.gameObject().activeInHierarchy() || EngineAccess::Destroying(c)) return;
  if (!EngineAccess::Awoken(c)) {
    EngineAccess::Awoken(c) = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
  }
  // Awake may have disabled, deactivated or destroyed the component, so its state is read again
  // before OnEnable.
  if (c.enabled() && !EngineAccess::Notified(c) && c.gameObject().activeInHierarchy() && !c.IsDestroyPending()) {
    EngineAccess::Notified(c) = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void Sleep(Component& c, bool stopRoutines) {
  if (stopRoutines) RoutineScheduler::StopAll(&c);
  if (EngineAccess::Notified(c)) {
    EngineAccess::Notified(c) = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

namespace {

template <class Fn>
void ForEachComponent(Fn&& fn) {
  SceneManager::ForEachScene([&](Scene& scene) { scene.WalkComponents(fn); });
}

bool Runnable(const Component& c) { return c.isActiveAndEnabled(); }

}  // namespace

void RunStarts() {
  ForEachComponent([](Component& c) {
    // A component that is not runnable now is skipped without being marked, so a later call can
    // still start it.
    if (EngineAccess::Started(c) || !EngineAccess::Awoken(c) || !Runnable(c)) return;
    EngineAccess::Started(c) = true;
    Guarded(c, "Start", [&] { c.Start(); });
  });
}

void BroadcastApplicationPause(bool paused) {
  const std::vector<EngineSystem*> systems = EngineState::Get().systems.all;  // a copy: a notice may make a system
  for (EngineSystem* s : systems) s->OnApplicationPause(paused);
  ForEachComponent([paused](Component& c) {
    if (!EngineAccess::Awoken(c) || !Runnable(c)) return;
    Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
  });
}

template <Hook H>
void RunHook() {
  // Indexed by the enum value, so the order must match the declaration of Hook.
  static constexpr const char* kNames[] = {"FixedUpdate", "Update", "LateUpdate", "OnGUI"};
  ForEachComponent([](Component& c) {
    if (!EngineAccess::Started(c) || !Runnable(c)) return;
    Guarded(c, kNames[static_cast<int>(H)], [&] {
      if constexpr (H == Hook::FixedUpdate) c.FixedUpdate();
      else if constexpr (H == Hook::Update) c.Update();
      else if constexpr (H == Hook::LateUpdate) c.LateUpdate();
      else c.OnGUI();
    });
  });
}

// The template's body is in this file, so a hook without an instantiation here would fail to link
// for callers elsewhere.
template void RunHook<Hook::FixedUpdate>();
template void RunHook<Hook::Update>();
template void RunHook<Hook::LateUpdate>();
template void RunHook<Hook::OnGUI>();

}  // namespace engine::lifecycle
