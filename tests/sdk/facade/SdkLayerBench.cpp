// Costs of the SDK layer's own work on the main thread: registry exchanges, member-name texts,
// and one whole rewarded request from the facade down to a bridge that does nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "sdk/bridge/PLVNativeInterfaceDefault.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/manager/PLVSDKManager.h"
#include "sdk/util/StaticOtherConfig.h"

namespace {

using namespace Palvo;

void BM_OneShotSlotStoreTake(benchmark::State& state) {
  int runs = 0;
  for (auto _ : state) {
    PLVSDKCallback::mRewardCallback.Store([&runs](bool) { ++runs; });
    if (auto f = PLVSDKCallback::mRewardCallback.Take()) (*f)(true);
  }
  benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_OneShotSlotStoreTake);

void BM_KeptSlotLoadCall(benchmark::State& state) {
  int runs = 0;
  PLVSDKCallback::mGameFocusCallback.Store([&runs](bool) { ++runs; });
  for (auto _ : state)
    if (auto f = PLVSDKCallback::mGameFocusCallback.Load()) (*f)(true);
  benchmark::DoNotOptimize(runs);
  PLVSDKCallback::mGameFocusCallback.Clear();
}
BENCHMARK(BM_KeptSlotLoadCall);

// Two threads taking from and storing into one slot (a Java thread and the main thread).
void BM_ContendedSlot(benchmark::State& state) {
  for (auto _ : state) {
    if (state.thread_index() == 0)
      PLVSDKCallback::mInterAdCallback.Store([] {});
    else if (auto f = PLVSDKCallback::mInterAdCallback.Take())
      benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(BM_ContendedSlot)->Threads(2);

void BM_ParseChannelLastMember(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseEnum<AppChannel>("AndroidRoot"));
}
BENCHMARK(BM_ParseChannelLastMember);

void BM_PlacementText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ToString(PLVRVPositionName::RV_RelifeMonster));
}
BENCHMARK(BM_PlacementText);

// Facade -> native layer (registry stores, placement text) -> stand-alone bridge.
void BM_FacadeRewardRequest(benchmark::State& state) {
  PLVNativeInterface::SetInstance(std::make_unique<PLVNativeInterfaceDefault>());
  StaticOtherConfig::IsDebugLog = false;
  PLVSDKManager& facade = PLVSDKManager::Instance();
  for (auto _ : state)
    facade.ShowRewardAd(PLVRVPositionName::RV_GetBox, [](bool) {}, [] {}, true);
  PLVSDKCallback::ClearAll();
}
BENCHMARK(BM_FacadeRewardRequest);

void BM_FacadeLevelStartWithDebugLine(benchmark::State& state) {
  PLVNativeInterface::SetInstance(std::make_unique<PLVNativeInterfaceDefault>());
  StaticOtherConfig::IsDebugLog = true;
  engine::Log::SetEnabled(false);  // the line is built, not printed
  PLVSDKManager& facade = PLVSDKManager::Instance();
  for (auto _ : state) facade.LevelStart(12);
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_FacadeLevelStartWithDebugLine);

}  // namespace

BENCHMARK_MAIN();
