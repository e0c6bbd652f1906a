// Whole frames of the game scene without drawing: logic, physics, navigation, interface
// layout and the event system. The fight is SteadyFight (15 monsters a side, each with its
// life bar, a finger dragging on the touch area); the main page is the idle scene before
// start. Each reports the heap allocations a frame makes ("allocs_per_frame"), counted once the
// scene has settled: in the fight after ten seconds of it, when the pools have grown to what
// the fight needs. Plays are not recorded, as in the headless game.
//
// For instruction counts, run under callgrind and read the inclusive cost per call of the
// measured function alone:
//   valgrind --tool=callgrind --toggle-collect='*DragFrame*' build/bin/ui_game_frame_bench
//     --benchmark_filter=BM_GameFrame
// (DragFrame: a finger move and a step; the pointer move alone: '*EventSystem::PointerMove*').
#include "tests/support/AllocationCounter.h"
#include "tests/ui/support/GameSession.h"
#include "tests/ui/support/SteadyFight.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

[[gnu::noinline]] void DragFrame(SteadyFight& fight) { fight.Frame(); }
[[gnu::noinline]] void IdleFrame() { engine::Engine::Step(1.0f / 60.0f); }

void ReportAllocations(benchmark::State& state, const AllocationWindow& window) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(window.count()) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_GameFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);  // start-up lines would drown the figures
  GameSession session;
  engine::AudioSystem::Silent()->SetRecording(false);
  SteadyFight fight;
  for (int i = 0; i < 600; ++i) fight.Frame();
  AllocationWindow window;
  for (auto _ : state) DragFrame(fight);
  ReportAllocations(state, window);
  state.counters["monsters"] = SteadyFight::Alive();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One finger move in the steady fight, each after a frame step (not timed), so the interface
// has changed since the last move as it does in play.
void BM_PointerMove(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  GameSession session;
  engine::AudioSystem::Silent()->SetRecording(false);
  SteadyFight fight;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Step(1.0f / 60.0f);
    state.ResumeTiming();
    fight.MoveFinger();
  }
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_MainPageIdle(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  GameSession session;
  engine::AudioSystem::Silent()->SetRecording(false);
  GameSession::Frames(120);  // the opening animations are over
  AllocationWindow window;
  for (auto _ : state) IdleFrame();
  ReportAllocations(state, window);
}
BENCHMARK(BM_MainPageIdle)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
