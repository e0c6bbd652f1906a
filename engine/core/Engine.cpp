#include "engine/core/Engine.h"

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

struct LoopState {
  std::array<EngineSystem*, kTickingPhaseCount> phases{};  // the system of each ticking phase
  // Every system, ticking ones in phase order, then the untimed ones in registration order:
  // the order of Reset and of the destruction notices.
  std::vector<EngineSystem*> all;
  float maximumDeltaTime = 1.0f / 3.0f;
  double fixedAccumulator = 0.0;
  double fixedTime = 0.0;  // summed in double: a float sum of 0.02 s steps drifts
  bool stepping = false;
};

LoopState& Loop() {
  static LoopState* state = new LoopState();
  return *state;
}

// Routines report what they throw to the error log, like every other hook.
const bool g_routineErrorsLogged = [] {
  RoutineScheduler::SetErrorReporter([](const std::string& message) { Log::Error(message); });
  return true;
}();

void Tick(FramePhase phase, float dt) {
  if (EngineSystem* s = Loop().phases[static_cast<int>(phase)]) s->Tick(dt);
}

template <class Fn>
void ForEachSystem(Fn&& fn) {
  for (EngineSystem* s : Loop().all) fn(*s);
}

// Fixed steps: a lag accumulator, capped so a long stall does not spiral. Inside a fixed step
// the clock reads that step: deltaTime is the step, time its end.
void RunFixedSteps(LoopState& loop, float dt) {
  const double fixedDt = Time::fixedDeltaTime;
  loop.fixedAccumulator += std::min(dt, loop.maximumDeltaTime);
  while (loop.fixedAccumulator + 1e-7 >= fixedDt) {
    loop.fixedAccumulator -= fixedDt;
    loop.fixedTime += fixedDt;
    Time::inFixedTimeStep = true;
    Time::deltaTime = static_cast<float>(fixedDt);
    Time::fixedTime = static_cast<float>(loop.fixedTime);
    Time::time = Time::fixedTime;
    lifecycle::RunHook<&Component::FixedUpdate>("FixedUpdate");
    Tick(FramePhase::Physics, static_cast<float>(fixedDt));
    Time::inFixedTimeStep = false;
    Time::deltaTime = dt;
    Time::time = static_cast<float>(Time::timeAsDouble);
  }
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

  lifecycle::RunStarts();
  RunFixedSteps(loop, dt);
  lifecycle::RunStarts();
  lifecycle::RunHook<&Component::Update>("Update");
  RoutineScheduler::Tick();
  Tick(FramePhase::Tweens, dt);
  Tick(FramePhase::Navigation, dt);
  Tick(FramePhase::Animators, dt);
  lifecycle::RunHook<&Component::LateUpdate>("LateUpdate");
  Tick(FramePhase::Render, dt);
  Tick(FramePhase::Audio, dt);
  lifecycle::RunHook<&Component::OnGUI>("OnGUI");
  Tick(FramePhase::Overlay, dt);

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
  if (!system) return;
  LoopState& loop = Loop();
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
  Loop().fixedAccumulator = 0.0;
  Loop().fixedTime = 0.0;
  Time::deltaTime = Time::unscaledDeltaTime = 0.0f;
  Time::time = Time::fixedTime = 0.0f;
  Time::timeAsDouble = 0.0;
  Time::frameCount = 0;
  Time::fixedDeltaTime = 0.02f;
}

}  // namespace engine
