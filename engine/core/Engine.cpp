#include "engine/core/Engine.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace engine {

namespace {

struct LoopState {
  std::vector<EngineSystem*> systems;
  float maximumDeltaTime = 1.0f / 3.0f;
  double fixedAccumulator = 0.0;
  double fixedTime = 0.0;  // summed in double: a float sum of 0.02 s steps drifts
  bool stepping = false;
};

LoopState& Loop() {
  static LoopState* state = new LoopState();
  return *state;
}

struct DestroyEntry {
  Object* object;
  std::weak_ptr<void> token;
  double atTime;  // 0: this frame's sweep
};

std::vector<DestroyEntry>& DestroyQueue() {
  static auto* queue = new std::vector<DestroyEntry>();
  return *queue;
}

// A hook that throws must not take the frame loop down with it.
template <class Fn>
void Guarded(Component& c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of '" + c.gameObject().name + "' threw: " + e.what());
  }
}

template <class Fn>
void ForEachComponent(Fn&& fn) {
  SceneManager::ForEachScene([&](Scene& scene) {
    const auto& list = scene.components();
    const std::size_t count = list.size();  // components added during the walk wait a frame
    for (std::size_t i = 0; i < count && i < list.size(); ++i)
      if (Component* c = list[i]) fn(*c);
  });
}

bool Runnable(const Component& c) { return c.isActiveAndEnabled(); }

// Routines report what they throw to the error log, like every other hook.
const bool g_routineErrorsLogged = [] {
  RoutineScheduler::SetErrorReporter([](const std::string& message) { Log::Error(message); });
  return true;
}();

void TickSystems(FramePhase phase, float dt) {
  for (EngineSystem* s : Loop().systems) s->Tick(phase, dt);
}

}  // namespace

class EngineAccess {
 public:
  static void ReleaseObject(GameObject& go) {
    std::unique_ptr<GameObject> owned;
    if (Transform* parent = go.transform().parent_) {
      auto& siblings = parent->children_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &go; });
      if (it != siblings.end()) {
        owned = std::move(*it);
        siblings.erase(it);
      }
    } else if (go.scene_) {
      owned = go.scene_->TakeRoot(&go);
    }
    owned.reset();
  }
  static void Unregister(Scene& scene, Component& c) { scene.Unregister(&c); }
  static void ReleaseComponent(GameObject& owner, Component& c) {
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
      auto owned = std::move(*it);
      list.erase(it);
    }
  }
  static bool& Awoken(Component& c) { return c.awoken_; }
  static bool& Started(Component& c) { return c.started_; }
  static bool& Notified(Component& c) { return c.enableNotified_; }
  static bool& Destroying(Component& c) { return c.destroying_; }
  static bool& DestroyHookRan(Component& c) { return c.destroyHookRan_; }
};

namespace lifecycle {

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

void QueueDestroy(Object& object, double atTime) {
  DestroyQueue().push_back({&object, object.LifeToken(), atTime});
}

namespace {

void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (int i = 0; i < go.transform().childCount(); ++i) CollectSubtree(go.transform().GetChild(i)->gameObject(), out);
}

// OnDisable (stopping routines), then OnDestroy, each at most once. Returns whether a hook ran.
bool RunDestroyHooks(Component& c) {
  EngineAccess::Destroying(c) = true;
  const bool hadEnable = EngineAccess::Notified(c);
  Sleep(c, true);
  if (EngineAccess::DestroyHookRan(c) || !EngineAccess::Awoken(c)) return hadEnable;
  EngineAccess::DestroyHookRan(c) = true;
  Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  return true;
}

// The last step for a component whose hooks have run: nothing of it may outlive the free.
void ForgetComponent(GameObject& owner, Component& c) {
  RoutineScheduler::StopAll(&c);  // also the ones its own OnDisable/OnDestroy started
  Engine::NotifyDestroyed(c);
  if (owner.scene()) EngineAccess::Unregister(*owner.scene(), c);
}

void DestroyComponent(Component& c) {
  GameObject& owner = c.gameObject();
  RunDestroyHooks(c);
  ForgetComponent(owner, c);
  EngineAccess::ReleaseComponent(owner, c);
}

// Children that are not marked (added after the Destroy call, or while the hooks below run)
// move up to the root's parent, keeping their world pose, and survive.
void MoveSurvivorsUp(GameObject& root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* g : subtree) {
    std::vector<Transform*> survivors;
    for (int i = 0; i < g->transform().childCount(); ++i)
      if (!g->transform().GetChild(i)->gameObject().IsDestroyPending()) survivors.push_back(g->transform().GetChild(i));
    for (Transform* t : survivors) t->SetParent(root.transform().parent(), true);
  }
}

void DestroyGameObject(GameObject& root) {
  // Hooks may add components or children, reparent, or destroy: walk by index and go round
  // again until a whole pass over the tree runs no hook.
  std::vector<Ref<GameObject>> seen;  // every marked object the hooks reached
  std::vector<GameObject*> subtree;
  for (bool ranHook = true; ranHook;) {
    ranHook = false;
    MoveSurvivorsUp(root);
    subtree.clear();
    CollectSubtree(root, subtree);
    for (GameObject* g : subtree) seen.emplace_back(g);
    for (GameObject* g : subtree)
      for (std::size_t i = 0; i < g->components().size(); ++i) {
        Component& c = *g->components()[i];
        EngineAccess::Destroying(c) = true;
        if (EngineAccess::Notified(c)) {
          Sleep(c, true);
          ranHook = true;
        }
      }
    for (GameObject* g : subtree)
      for (std::size_t i = 0; i < g->components().size(); ++i)
        if (RunDestroyHooks(*g->components()[i])) ranHook = true;
  }

  for (GameObject* g : subtree) {
    for (std::size_t i = 0; i < g->components().size(); ++i) ForgetComponent(*g, *g->components()[i]);
    Engine::NotifyDestroyed(*g);
  }
  // Free: take the root out of its parent (or scene); unique_ptr frees the subtree.
  EngineAccess::ReleaseObject(root);

  // A marked object that a hook moved out of the tree still goes (its hooks have run).
  for (const Ref<GameObject>& moved : seen)
    if (GameObject* g = moved.get()) DestroyGameObject(*g);
}

}  // namespace

void DestroyNow(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    DestroyGameObject(*go);
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    DestroyComponent(*c);
  }
}

void ProcessDestroyQueue(double now) {
  auto& queue = DestroyQueue();
  // OnDestroy may destroy more objects; those are swept in the same pass.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    DestroyEntry entry = queue[i];
    if (entry.token.expired()) {
      queue[i].object = nullptr;
      continue;
    }
    if (entry.atTime > 0.0) {
      if (now + 1e-9 < entry.atTime) continue;
      queue[i].object = nullptr;
      Destroy(entry.object, 0.0f);  // re-queued for this sweep (end of the list)
      continue;
    }
    queue[i].object = nullptr;
    DestroyNow(*entry.object);
  }
  std::erase_if(queue, [](const DestroyEntry& e) { return e.object == nullptr; });
}

void ClearDestroyQueue() { DestroyQueue().clear(); }

}  // namespace lifecycle
}  // namespace engine

namespace engine {

namespace {

void RunStarts() {
  ForEachComponent([](Component& c) {
    if (EngineAccess::Started(c) || !EngineAccess::Awoken(c) || !Runnable(c)) return;
    EngineAccess::Started(c) = true;
    Guarded(c, "Start", [&] { c.Start(); });
  });
}

template <class Hook>
void RunHook(const char* name, Hook hook) {
  ForEachComponent([&](Component& c) {
    if (!EngineAccess::Started(c) || !Runnable(c)) return;
    Guarded(c, name, [&] { hook(c); });
  });
}

}  // namespace

void Engine::Step(float dt) {
  LoopState& loop = Loop();
  MainThread::BeginFrame();
  if (dt < 0.0f) dt = 0.0f;
  loop.stepping = true;
  struct SteppingScope {  // also when a hook's exception leaves the frame early
    bool& stepping;
    ~SteppingScope() { stepping = false; }
  } steppingScope{loop.stepping};

  Time::unscaledDeltaTime = dt;
  Time::deltaTime = dt;
  Time::timeAsDouble += dt;
  Time::time = static_cast<float>(Time::timeAsDouble);
  RoutineScheduler::SetClock(Time::timeAsDouble, Time::frameCount);

  RunStarts();

  // Fixed steps: a lag accumulator, capped so a long stall does not spiral.
  const double fixedDt = Time::fixedDeltaTime;
  loop.fixedAccumulator += std::min(dt, loop.maximumDeltaTime);
  while (loop.fixedAccumulator + 1e-7 >= fixedDt) {
    loop.fixedAccumulator -= fixedDt;
    // Inside a fixed step the clock reads that step: deltaTime is the step, time its end.
    loop.fixedTime += fixedDt;
    Time::inFixedTimeStep = true;
    Time::deltaTime = static_cast<float>(fixedDt);
    Time::fixedTime = static_cast<float>(loop.fixedTime);
    Time::time = Time::fixedTime;
    RunHook("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    TickSystems(FramePhase::Physics, static_cast<float>(fixedDt));
    Time::inFixedTimeStep = false;
    Time::deltaTime = dt;
    Time::time = static_cast<float>(Time::timeAsDouble);
  }

  RunStarts();
  RunHook("Update", [](Component& c) { c.Update(); });
  RoutineScheduler::Tick();
  TickSystems(FramePhase::Tweens, dt);
  TickSystems(FramePhase::Animators, dt);
  RunHook("LateUpdate", [](Component& c) { c.LateUpdate(); });
  TickSystems(FramePhase::Render, dt);
  RunHook("OnGUI", [](Component& c) { c.OnGUI(); });
  TickSystems(FramePhase::Overlay, dt);

  lifecycle::ProcessDestroyQueue(Time::timeAsDouble);
  SceneManager::ForEachScene([](Scene& s) { s.Compact(); });
  loop.stepping = false;
  SceneManager::LoadPendingScene();  // a scene load asked for during the frame
  ++Time::frameCount;
  MainThread::RunPending();
}

bool Engine::IsStepping() { return Loop().stepping; }

void Engine::SetFixedDeltaTime(float seconds) {
  if (seconds > 0.0f) Time::fixedDeltaTime = seconds;
}

void Engine::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0.0f) Loop().maximumDeltaTime = seconds;
}

void Engine::RegisterSystem(EngineSystem* system) {
  auto& systems = Loop().systems;
  if (system && std::find(systems.begin(), systems.end(), system) == systems.end()) systems.push_back(system);
}

void Engine::NotifyDestroyed(Object& object) {
  for (EngineSystem* s : Loop().systems) s->OnObjectDestroyed(object);
}

void Engine::Reset() {
  SceneManager::PersistentScene().Clear();
  SceneManager::GetActiveScene().Clear();
  lifecycle::ClearDestroyQueue();  // after the scenes: their OnDestroy hooks may queue more
  RoutineScheduler::Reset();
  for (EngineSystem* s : Loop().systems) s->Reset();
  Loop().fixedAccumulator = 0.0;
  Loop().fixedTime = 0.0;
  Time::deltaTime = Time::unscaledDeltaTime = 0.0f;
  Time::time = Time::fixedTime = 0.0f;
  Time::timeAsDouble = 0.0;
  Time::frameCount = 0;
  Time::fixedDeltaTime = 0.02f;
}

}  // namespace engine
