#include "engine/core/Lifecycle.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine::lifecycle {

void Wake(Component& c) {
  if (!c.gameObject().activeInHierarchy() || EngineAccess::Destroying(c)) return;
  if (!EngineAccess::Awoken(c)) {
    EngineAccess::Awoken(c) = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
  }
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
    if (EngineAccess::Started(c) || !EngineAccess::Awoken(c) || !Runnable(c)) return;
    EngineAccess::Started(c) = true;
    Guarded(c, "Start", [&] { c.Start(); });
  });
}

template <void (Component::*Hook)()>
void RunHook(const char* name) {
  ForEachComponent([&](Component& c) {
    if (!EngineAccess::Started(c) || !Runnable(c)) return;
    Guarded(c, name, [&] { (c.*Hook)(); });
  });
}

template void RunHook<&Component::FixedUpdate>(const char*);
template void RunHook<&Component::Update>(const char*);
template void RunHook<&Component::LateUpdate>(const char*);
template void RunHook<&Component::OnGUI>(const char*);

}  // namespace engine::lifecycle
