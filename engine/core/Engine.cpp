#include "engine/core/Engine.h"

#include "engine/core/EngineState.h"
#include "engine/core/FrameTimeLog.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {

// Systems registered by pointer: their owners keep them alive, so they outlive instances and
// every new instance files them again.
std::vector<EngineSystem*>& ExternalSystems() {
  static auto* systems = new std::vector<EngineSystem*>();
  return *systems;
}

int g_systemSlots = 0;  // type slots handed out by Engine::NewSystemSlot

EngineState* g_instance = nullptr;

// Routine calls made while no instance exists make one (it binds its routines).
[[maybe_unused]] const bool kRoutinesFollowTheInstance = [] {
  RoutineScheduler::SetStateSource([] { EngineState::Get(); });
  return true;
}();

void Tick(EngineState& state, FramePhase phase, float dt) {
  if (EngineSystem* s = state.systems.phases[static_cast<int>(phase)]) s->Tick(dt);
}

// By index: a system's Reset or notice may make another system, which grows the list.
template <class Fn>
void ForEachSystem(Fn&& fn) {
  const std::vector<EngineSystem*>& all = EngineState::Get().systems.all;
  for (std::size_t i = 0; i < all.size(); ++i) fn(*all[i]);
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
    Tick(loop, FramePhase::Physics, static_cast<float>(fixedDt));
  }
}

}  // namespace

void SystemTable::Add(EngineSystem* system) {
  if (std::find(all.begin(), all.end(), system) != all.end()) return;
  if (system->phase() != FramePhase::None) {
    EngineSystem*& slot = phases[static_cast<int>(system->phase())];
    if (slot)
      throw std::logic_error("Engine::RegisterSystem: frame phase " + std::to_string(static_cast<int>(system->phase())) +
                             " already has a system");
    slot = system;
  }
  // Before the first system of a later phase (untimed ones go last, in registration order).
  auto later = std::upper_bound(all.begin(), all.end(), system,
                                [](const EngineSystem* a, const EngineSystem* b) { return a->phase() < b->phase(); });
  all.insert(later, system);
}

EngineSystem& SystemTable::Adopt(int slot, std::unique_ptr<EngineSystem> system) {
  Add(system.get());  // throws (and frees it) when the phase is taken
  const auto index = static_cast<std::size_t>(slot);
  if (owned.size() <= index) {
    owned.resize(index + 1);
    made.resize(index + 1, nullptr);
  }
  made[index] = system.get();
  owned[index] = std::move(system);
  Publish(true);
  return *made[index];
}

void SystemTable::Publish(bool live) {
  Engine::made_ = live ? made.data() : nullptr;
  Engine::madeCount_ = live ? static_cast<int>(made.size()) : 0;
}

void SystemTable::FreeOwned() {
  for (;;) {
    // The last owned system in declared order; a destructor may have made another meanwhile.
    auto last = std::find_if(all.rbegin(), all.rend(), [&](EngineSystem* s) {
      return std::any_of(owned.begin(), owned.end(), [s](const auto& o) { return o.get() == s; });
    });
    if (last == all.rend()) return;
    EngineSystem* system = *last;
    all.erase(std::next(last).base());
    if (system->phase() != FramePhase::None) phases[static_cast<int>(system->phase())] = nullptr;
    auto owner = std::find_if(owned.begin(), owned.end(), [system](const auto& o) { return o.get() == system; });
    made[static_cast<std::size_t>(owner - owned.begin())] = nullptr;  // the slot reads empty while it goes
    std::unique_ptr<EngineSystem> freed = std::move(*owner);
    freed.reset();
  }
}

EngineState& EngineState::Get() {
  if (!g_instance) {
    g_instance = new EngineState();
    // Routines report what they throw to the error log, like every other hook.
    RoutineScheduler::SetErrorReporter([](const std::string& message) { Log::Error(message); });
    for (EngineSystem* s : ExternalSystems()) g_instance->systems.Add(s);
  }
  return *g_instance;
}

void EngineState::Free() {
  if (!g_instance) return;
  g_instance->systems.FreeOwned();  // while the rest of the instance still works
  g_instance->systems.Publish(false);
  delete g_instance;
  g_instance = nullptr;
}

void Engine::Step(float dt) {
  const auto wallStart = std::chrono::steady_clock::now();
  EngineState& loop = EngineState::Get();
  MainThread::BeginFrame();
  if (dt < 0.0f) dt = 0.0f;
  loop.stepping = true;
  struct SteppingScope {  // also when a hook's exception leaves the frame early
    bool& stepping;
    ~SteppingScope() { stepping = false; }
  } steppingScope{loop.stepping};

  FrameClock& clock = loop.clock;
  clock.unscaledDeltaTime = dt;
  dt *= clock.timeScale;  // game time from here on
  clock.deltaTime = dt;
  clock.timeAsDouble += dt;
  RoutineScheduler::SetClock(clock.timeAsDouble, clock.frameCount);

  lifecycle::RunStarts();
  RunFixedSteps(loop, dt);
  lifecycle::RunStarts();
  lifecycle::RunHook<lifecycle::Hook::Update>();
  RoutineScheduler::Tick();
  Tick(loop, FramePhase::Tweens, dt);
  Tick(loop, FramePhase::Navigation, dt);
  Tick(loop, FramePhase::Animators, dt);
  lifecycle::RunHook<lifecycle::Hook::LateUpdate>();
  Tick(loop, FramePhase::Render, dt);
  Tick(loop, FramePhase::Audio, dt);
  lifecycle::RunHook<lifecycle::Hook::OnGUI>();
  Tick(loop, FramePhase::Overlay, dt);

  lifecycle::ProcessDestroyQueue(clock.timeAsDouble);
  SceneManager::ForEachScene([](Scene& s) { s.Compact(); });
  loop.stepping = false;
  SceneManager::LoadPendingScene();  // a scene load asked for during the frame
  ++clock.frameCount;
  MainThread::RunPending();
  FrameTimeLog::FrameEnded(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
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
  std::vector<EngineSystem*>& external = ExternalSystems();
  if (std::find(external.begin(), external.end(), system) != external.end()) return;
  EngineState::Get().systems.Add(system);  // throws when the phase is taken
  external.push_back(system);
}

int Engine::NewSystemSlot() { return g_systemSlots++; }

EngineSystem& Engine::AdoptSystem(int slot, std::unique_ptr<EngineSystem> system) {
  return EngineState::Get().systems.Adopt(slot, std::move(system));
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
  FrameTimeLog::Clear();
}

void Engine::Shutdown() {
  if (!g_instance) return;
  if (g_instance->stepping) {
    Log::Error("Engine::Shutdown called during a frame; ignored");
    return;
  }
  Reset();  // every object goes with its hooks while the scenes, queue and systems still work
  EngineState::Free();  // the systems, then the rest; the routines' state goes with it
}

}  // namespace engine
