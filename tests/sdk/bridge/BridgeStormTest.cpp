// Eight Java threads answer through the proxies at once while the main thread runs frames and
// keeps registering callbacks. Every queued answer must run exactly once, on the main thread,
// in the order its thread posted it; direct answers never run a callback twice.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BridgeJvm.h"
#include "engine/core/MainThread.h"
#include "engine/java/JavaProxy.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/proxy/PLVRequestOutcome.h"
#include "sdk/enums/EnumText.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/proxy/AndroidFunctionSwitchCalllback.h"
#include "sdk/proxy/AndroidInterADPLVAdCallback.h"
#include "sdk/proxy/AndroidPLVCommonCalllback.h"
#include "sdk/proxy/AndroidProxyCallback.h"
#include "sdk/proxy/AndroidRewardADPLVAdCallback.h"
#include "sdk/util/StaticOtherConfig.h"

namespace Palvo {
namespace {

constexpr int kPerThread = 10000;

// What the main thread saw; written only by main-thread callbacks unless atomic.
struct Observed {
  int inits = 0;
  std::vector<bool> focus;
  std::vector<bool> rewards;
  int clicks = 0;
  int rewardFailures = 0;
  int interstitials = 0;
  int offMain = 0;  // queued callbacks that ran elsewhere

  std::mutex commonMutex;
  std::set<int> commonRan;     // ids of common callbacks that ran
  int commonDuplicates = 0;
  std::atomic<int> commonOnMain{0};

  std::mutex switchMutex;
  std::vector<std::pair<FunctionType, bool>> switches;  // appended on the switch thread
};

void CheckMain(Observed& seen) {
  if (!engine::MainThread::IsMainThread()) ++seen.offMain;
}

// One-shot callbacks put themselves back, as a game that keeps asking would; the main loop
// replaces them too.
void RegisterInit(Observed& seen) {
  PLVSDKCallback::SetInitCallback([&seen] {
    CheckMain(seen);
    ++seen.inits;
    RegisterInit(seen);
  });
}
// A rewarded request ends in one outcome (granted or not, or failed to show), so each outcome
// makes the next request, with both of its callbacks.
void RegisterRewardRequest(Observed& seen) {
  StoreRewardRequest(
      [&seen](bool granted) {
        CheckMain(seen);
        seen.rewards.push_back(granted);
        RegisterRewardRequest(seen);
      },
      [&seen] {
        CheckMain(seen);
        ++seen.rewardFailures;
        RegisterRewardRequest(seen);
      });
}
void RegisterInterstitial(Observed& seen) {
  PLVSDKCallback::mInterAdCallback.Store([&seen] {
    CheckMain(seen);
    ++seen.interstitials;
    RegisterInterstitial(seen);
  });
}
void RegisterCommon(Observed& seen, int id) {
  PLVSDKCallback::SetPLVCommonCallback([&seen, id](CommonCallbackCode, const std::string&) {
    if (engine::MainThread::IsMainThread()) ++seen.commonOnMain;
    std::lock_guard lock(seen.commonMutex);
    if (!seen.commonRan.insert(id).second) ++seen.commonDuplicates;
  });
}

class BridgeStorm : public bridgetest::BridgeJvmTest {
 protected:
  void SetUp() override {
    BridgeJvmTest::SetUp();
    bridgetest::RunFrame();
    PLVSDKCallback::ClearAll();
    // A hundred thousand debug lines would only measure the logger.
    StaticOtherConfig::IsDebugLog = false;
  }
  void TearDown() override {
    StaticOtherConfig::IsDebugLog = true;
    bridgetest::RunFrame();
    PLVSDKCallback::ClearAll();
    BridgeJvmTest::TearDown();
  }
};

TEST_F(BridgeStorm, EveryQueuedAnswerRunsOnceOnTheMainThreadInPostingOrder) {
  Observed seen;
  RegisterInit(seen);
  RegisterRewardRequest(seen);
  RegisterInterstitial(seen);
  PLVSDKCallback::SetGameFocusCallback([&seen](bool focused) {
    CheckMain(seen);
    seen.focus.push_back(focused);
  });
  PLVSDKCallback::SetRewardClickCallback([&seen] {
    CheckMain(seen);
    ++seen.clicks;
  });
  PLVSDKCallback::SetFunctionSwitchCalllback([&seen](FunctionType function, bool on) {
    std::lock_guard lock(seen.switchMutex);
    seen.switches.emplace_back(function, on);
  });
  int nextCommonId = 0;
  RegisterCommon(seen, nextCommonId++);

  const engine::JObject init = engine::MakeJavaProxy(std::make_shared<AndroidProxyCallback>());
  const engine::JObject reward =
      engine::MakeJavaProxy(std::make_shared<AndroidRewardADPLVAdCallback>());
  const engine::JObject inter =
      engine::MakeJavaProxy(std::make_shared<AndroidInterADPLVAdCallback>());
  const engine::JObject common =
      engine::MakeJavaProxy(std::make_shared<AndroidPLVCommonCalllback>());
  const engine::JObject functionSwitch =
      engine::MakeJavaProxy(std::make_shared<AndroidFunctionSwitchCalllback>());
  const engine::JClass driver = engine::JClass::Find("com.palvo.bridgetest.StormDriver");
  driver.CallStaticVoid("start",
                        "(Lcom/palvo/plv/idal/IPLVProxyCallback;"
                        "Lcom/palvo/plv/idal/IPLVRewardADCallback;"
                        "Lcom/palvo/plv/idal/IPLVAdCallback;Lcom/palvo/plv/idal/PLVCalllback;"
                        "Lcom/palvo/plv/idal/GameFunctionSwitchCallback;I)V",
                        init, reward, inter, common, functionSwitch, kPerThread);

  // The frame loop: run what was posted, and keep registering while Java answers.
  bool javaDone = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!javaDone && std::chrono::steady_clock::now() < deadline) {
    bridgetest::RunFrame();
    RegisterCommon(seen, nextCommonId++);
    RegisterRewardRequest(seen);
    RegisterInterstitial(seen);
    javaDone = driver.CallStatic<bool>("await", "(J)Z", static_cast<std::int64_t>(0));
  }
  ASSERT_TRUE(javaDone) << "the Java threads did not finish";
  EXPECT_EQ(driver.CallStatic<std::string>("errors", "()Ljava/lang/String;"), "");
  bridgetest::RunFrame();  // everything posted before the threads ended
  bridgetest::RunFrame();  // and nothing more turns up
  EXPECT_EQ(engine::MainThread::PendingCount(), 0u);

  EXPECT_EQ(seen.offMain, 0);
  EXPECT_EQ(seen.inits, kPerThread);
  EXPECT_EQ(seen.clicks, kPerThread);
  EXPECT_EQ(seen.rewardFailures, kPerThread);
  EXPECT_EQ(seen.interstitials, kPerThread);

  // Per-thread order, where the answer carries a value.
  std::lock_guard switchLock(seen.switchMutex);
  ASSERT_EQ(seen.focus.size(), static_cast<std::size_t>(kPerThread));
  ASSERT_EQ(seen.rewards.size(), static_cast<std::size_t>(kPerThread));
  ASSERT_EQ(seen.switches.size(), static_cast<std::size_t>(kPerThread));
  int focusOutOfOrder = 0, rewardsOutOfOrder = 0, switchesOutOfOrder = 0;
  const auto& functions = EnumMembers<FunctionType>();
  for (int seq = 0; seq < kPerThread; ++seq) {
    if (seen.focus[seq] != (seq % 2 == 1)) ++focusOutOfOrder;
    if (seen.rewards[seq] != (seq % 3 == 0)) ++rewardsOutOfOrder;
    const std::pair<FunctionType, bool> expected{functions[seq % functions.size()].value,
                                                 seq % 2 == 0};
    if (seen.switches[seq] != expected) ++switchesOutOfOrder;
  }
  EXPECT_EQ(focusOutOfOrder, 0);
  EXPECT_EQ(rewardsOutOfOrder, 0);
  EXPECT_EQ(switchesOutOfOrder, 0);

  // Direct common answers race the main thread's registrations: each registered callback ran
  // at most once, always on the Java thread.
  std::lock_guard lock(seen.commonMutex);
  EXPECT_EQ(seen.commonDuplicates, 0);
  EXPECT_GE(seen.commonRan.size(), 1u);
  EXPECT_LE(seen.commonRan.size(), static_cast<std::size_t>(kPerThread));
  EXPECT_EQ(seen.commonOnMain, 0);
}

}  // namespace
}  // namespace Palvo
