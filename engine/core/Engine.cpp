#include "engine/core/Engine.h"

#include "engine/core/EngineState.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {

// The registered systems: process-lifetime singletons, so the list outlives engine instances.
struct SystemList {
  std::array<EngineSystem*, kTickingPhaseCount> phases{};  // the system of each ticking phase
  // Every system, ticking ones in phase order, then the untimed ones in registration order:
  // the order of Reset and of the destruction notices.
  std::vector<EngineSystem*> all;
};

SystemList& Systems() {
  static SystemList* systems = new SystemList();  // as long-lived as the systems it names
  return *systems;
}

EngineState* g_instance = nullptr;

void Tick(FramePhase phase, float dt) {
  if (EngineSystem* s = Systems().phases[static_cast<int>(phase)]) s->Tick(dt);
}

template <class Fn>
void ForEachSystem(Fn&& fn) {
  for (EngineSystem* s : Systems().all) fn(*s);
}

// Fixed steps: a lag accumulator, capped so a long stall does not spiral. Inside a fixed step
// the clock reads that step: deltaTime is the step, time its end.
void RunFixedSteps(EngineState& loop, float dt) {
  FrameClock& clock = loop.clock;
  const double fixedDt = clock.fixedDeltaTime;
  loop.fixedAccumulator += std::min(dt, loop.maximumDeltaTime);
  while (loop.fixedAccumulator + 1e-7 >= fixedDt) {
    loop.fixedAccumulator -= fixedDt;
    loop.fixedTime += fixedDt;
    clock.fixedTime = static_cast<float>(loop.fixedTime);
    clock.inFixedTimeStep = true;
    struct FixedStepScope {  // also when a hook's exception leaves the step early
      FrameClock& clock;
      ~FixedStepScope() { clock.inFixedTimeStep = false; }
    } fixedStep{clock};
    lifecycle::RunHook<lifecycle::Hook::FixedUpdate>();
    Tick(FramePhase::Physics, static_cast<float>(fixedDt));
  }
}

}  // namespace

EngineState& EngineState::Get() {
  if (!g_instance) {
    g_instance = new EngineState();
    // Routines report what they throw to the error log, like every other hook.
    RoutineScheduler::SetErrorReporter([](const std::string& message) { Log::Error(message); });
  }
  return *g_instance;
}

void EngineState::Free() {
  delete g_instance;
  g_instance = nullptr;
}

void Engine::Step(float dt) {
  EngineState& loop = EngineState::Get();
  MainThread::BeginFrame();
  if (dt < 0.0f) dt = 0.0f;
  loop.stepping = true;
  struct SteppingScope {  // also when a hook's exception leaves the frame early
    bool& stepping;
    ~SteppingScope() { stepping = false; }
  } steppingScope{loop.stepping};

  FrameClock& clock = loop.clock;
  clock.deltaTime = dt;
  clock.timeAsDouble += dt;
  RoutineScheduler::SetClock(clock.timeAsDouble, clock.frameCount);

  lifecycle::RunStarts();
  RunFixedSteps(loop, dt);
  lifecycle::RunStarts();
  lifecycle::RunHook<lifecycle::Hook::Update>();
  RoutineScheduler::Tick();
  Tick(FramePhase::Tweens, dt);
  Tick(FramePhase::Navigation, dt);
  Tick(FramePhase::Animators, dt);
  lifecycle::RunHook<lifecycle::Hook::LateUpdate>();
  Tick(FramePhase::Render, dt);
  Tick(FramePhase::Audio, dt);
  lifecycle::RunHook<lifecycle::Hook::OnGUI>();
  Tick(FramePhase::Overlay, dt);

  lifecycle::ProcessDestroyQueue(clock.timeAsDouble);
  SceneManager::ForEachScene([](Scene& s) { s.Compact(); });
  loop.stepping = false;
  SceneManager::LoadPendingScene();  // a scene load asked for during the frame
  ++clock.frameCount;
  MainThread::RunPending();
}

bool Engine::IsStepping() { return g_instance && g_instance->stepping; }

void Engine::SetFixedDeltaTime(float seconds) {
  if (seconds > 0.0f) EngineState::Get().clock.fixedDeltaTime = seconds;
}

void Engine::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0.0f) EngineState::Get().maximumDeltaTime = seconds;
}

void Engine::RegisterSystem(EngineSystem* system) {
  if (!system) return;
  SystemList& loop = Systems();
  if (std::find(loop.all.begin(), loop.all.end(), system) != loop.all.end()) return;
  if (system->phase() != FramePhase::None) {
    EngineSystem*& slot = loop.phases[static_cast<int>(system->phase())];
    if (slot)
      throw std::logic_error("Engine::RegisterSystem: frame phase " + std::to_string(static_cast<int>(system->phase())) +
                             " already has a system");
    slot = system;
  }
  // Before the first system of a later phase (untimed ones go last, in registration order).
  auto later = std::upper_bound(loop.all.begin(), loop.all.end(), system,
                                [](const EngineSystem* a, const EngineSystem* b) { return a->phase() < b->phase(); });
  loop.all.insert(later, system);
}

void Engine::NotifyDestroyed(Object& object) {
  ForEachSystem([&](EngineSystem& s) { s.OnObjectDestroyed(object); });
}

void Engine::Reset() {
  SceneManager::PersistentScene().Clear();
  SceneManager::GetActiveScene().Clear();
  lifecycle::ClearDestroyQueue();  // after the scenes: their OnDestroy hooks may queue more
  RoutineScheduler::Reset();
  ForEachSystem([](EngineSystem& s) { s.Reset(); });
  EngineState& state = EngineState::Get();
  state.fixedAccumulator = 0.0;
  state.fixedTime = 0.0;
  state.clock = FrameClock{};
}

void Engine::Shutdown() {
  if (!g_instance) return;
  if (g_instance->stepping) {
    Log::Error("Engine::Shutdown called during a frame; ignored");
    return;
  }
  Reset();  // every object goes with its hooks while the scenes, queue and systems still work
  EngineState::Free();
  RoutineScheduler::SetErrorReporter(nullptr);
}

}  // namespace engine
