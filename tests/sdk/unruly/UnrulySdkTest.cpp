// The SDK layer against an SDK build it was not written with (tests/sdk/unruly/java): answers
// twice and contradicting, from many threads, calls that throw, nulls, NULs, non-BMP and huge
// text. Whatever it does: no crash, no hang, each request's outcome delivered exactly once on
// the main thread, every failure logged once in the one failure form, -Xcheck:jni silent
// (BridgeJvmTest checks that after every test).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "BridgeJvm.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/java/JObject.h"
#include "sdk/bridge/PLVNativeInterface.h"
#include "sdk/bridge/PLVNativeInterfaceAndroid.h"
#include "sdk/bridge/PLVNativeInterfaceDefault.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/native/PLVSDKNative.h"
#include "sdk/proxy/AndroidFunctionSwitchCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllback.h"
#include "sdk/proxy/PLVRequestOutcome.h"
#include "sdk/util/StaticOtherConfig.h"

namespace Palvo {
namespace {

using bridgetest::PumpFramesUntil;
using bridgetest::RunFrame;

engine::JClass Unruly() { return engine::JClass::Find("com.palvo.plv.PLVProxyJava"); }

void SetModes(const std::string& modes) {
  Unruly().CallStaticVoid("setModes", "(Ljava/lang/String;)V", modes);
}

// Waits until the SDK's answering threads are done, then runs the frames they queued.
void Settle() {
  ASSERT_TRUE(Unruly().CallStatic<bool>("awaitQuiet", "(J)Z", std::int64_t{10000}));
  RunFrame();
  RunFrame();
}

std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  std::size_t n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos;
  return n;
}

class UnrulySdk : public bridgetest::BridgeJvmTest {
 protected:
  void SetUp() override {
    BridgeJvmTest::SetUp();
    StaticOtherConfig::IsDebugLog = true;
    SetModes("");
    RunFrame();
    PLVSDKCallback::ClearAll();
    bridge = std::make_unique<PLVNativeInterfaceAndroid>();
    bool initialised = false;
    bridge->Init([&] { initialised = true; });  // hands the advertisement proxies to Java
    ASSERT_TRUE(PumpFramesUntil([&] { return initialised; }));
    Settle();
    mainThread = std::this_thread::get_id();
  }
  void TearDown() override {
    SetModes("");
    Settle();
    PLVSDKCallback::ClearAll();
    BridgeJvmTest::TearDown();
  }

  // One rewarded request through the native layer's slots, as PLVSDKNative makes it.
  void RequestReward() {
    StoreRewardRequest(
        [this](bool granted) {
          EXPECT_EQ(std::this_thread::get_id(), mainThread);
          granted ? ++rewardsGranted : ++rewardsRefused;
        },
        [this] {
          EXPECT_EQ(std::this_thread::get_id(), mainThread);
          ++rewardFailures;
        });
    bridge->showRewardAd("RV_GetBox", -1);
  }
  void RequestInterstitial() {
    PLVSDKCallback::mInterAdCallback.Store([this] {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      ++interstitialsDone;
    });
    bridge->showInterstitialAd("IV_Success", IVADType::IV1);
  }

  std::unique_ptr<PLVNativeInterfaceAndroid> bridge;
  std::thread::id mainThread;
  int rewardsGranted = 0, rewardsRefused = 0, rewardFailures = 0, interstitialsDone = 0;
};

TEST_F(UnrulySdk, ContradictoryAnswersDeliverTheFirstOutcomeOnly) {
  SetModes("contradict");
  engine::LogCapture log;
  RequestReward();
  Settle();
  EXPECT_EQ(rewardsGranted, 1);
  EXPECT_EQ(rewardsRefused, 0) << "the second, contradicting reward answer is dropped";
  EXPECT_EQ(rewardFailures, 0) << "onShowFail after onClosed is dropped";
  RequestInterstitial();
  Settle();
  EXPECT_EQ(interstitialsDone, 1);
  const std::vector<std::string> lines = log.Messages(engine::LogLevel::Info);
  // One debug line per dropped answer: onReward(false) and onShowFail; onShowFail and onClosed.
  EXPECT_EQ(CountContaining(lines, "AndroidRewardADPLVAdCallback onReward dropped"), 1u);
  EXPECT_EQ(CountContaining(lines, "AndroidRewardADPLVAdCallback onShowFail dropped"), 1u);
  EXPECT_EQ(CountContaining(lines, "onShowFail dropped: its request was already answered"), 2u);
  EXPECT_EQ(CountContaining(lines, "iv show failed"), 0u) << "a dropped failure tells no reason";
  EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

// Answers carry no request id, so a contradiction that comes after the next request was made
// cannot be told from that request's own answer; each request here waits for the SDK to finish
// answering the one before.
TEST_F(UnrulySdk, ManyRequestsAnsweredFromManyThreadsEachEndOnce) {
  SetModes("contradict");
  constexpr int kRequests = 25;
  for (int i = 0; i < kRequests; ++i) {
    RequestReward();
    ASSERT_TRUE(PumpFramesUntil([&] { return rewardsGranted + rewardFailures == i + 1; }));
    RequestInterstitial();
    ASSERT_TRUE(PumpFramesUntil([&] { return interstitialsDone == i + 1; }));
    Settle();
  }
  Settle();
  EXPECT_EQ(rewardsGranted, kRequests);
  EXPECT_EQ(rewardsRefused + rewardFailures, 0);
  EXPECT_EQ(interstitialsDone, kRequests);
}

// A show call that throws ends its request with the failure outcome; the failure is logged
// once, in the form every failure of a call has, also when the exception's toString throws.
TEST_F(UnrulySdk, ShowCallsThatThrowDeliverTheFailureOutcome) {
  struct Row {
    const char* modes;
    const char* rewardLinePart;
    bool withFrames;  // printing the frames needs a toString that works
  };
  const Row rows[] = {
      {"throwShow", "java.lang.IllegalStateException: reward video crashed", true},
      {"throwWeird", "com.palvo.plv.PLVProxyJava$1: reward video crashed", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.modes);
    rewardsGranted = rewardFailures = interstitialsDone = 0;
    SetModes(row.modes);
    engine::LogCapture log;
    RequestReward();
    RequestInterstitial();
    RunFrame();
    EXPECT_EQ(rewardFailures, 1);
    EXPECT_EQ(rewardsGranted, 0);
    EXPECT_EQ(interstitialsDone, 1);
    const std::vector<std::string> errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u) << "one line per failed call";
    for (const std::string& line : errors) EXPECT_EQ(line.rfind("[Error] PLVProxyJava.show", 0), 0u) << line;
    EXPECT_NE(errors[0].find("failed: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(row.rewardLinePart), std::string::npos) << errors[0];
    if (row.withFrames) {
      EXPECT_NE(errors[0].find("at com.palvo.plv.PLVProxyJava"), std::string::npos) << "with its frames";
    }
  }
}

TEST_F(UnrulySdk, AnInitThatThrowsStillRunsTheInitAction) {
  SetModes("throwInit");
  engine::LogCapture log;
  PLVNativeInterfaceAndroid other;
  int inits = 0;
  other.Init([&] { ++inits; });
  RunFrame();
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(CountContaining(log.Messages(engine::LogLevel::Error), "[Error] PLVProxyJava.init"), 1u);
}

TEST_F(UnrulySdk, AGetInstanceThatThrowsLeavesTheStandAloneBridge) {
  SetModes("throwGetInstance");
  engine::LogCapture log;
  PLVNativeInterface::SetInstance(nullptr);
  EXPECT_NE(dynamic_cast<PLVNativeInterfaceDefault*>(&PLVNativeInterface::Instance()), nullptr);
  EXPECT_EQ(CountContaining(log.Messages(engine::LogLevel::Warning), "no SDK Java object"), 1u);
  EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u) << "the Java exception, once";
  SetModes("");
  PLVNativeInterface::SetInstance(nullptr);
  EXPECT_NE(dynamic_cast<PLVNativeInterfaceAndroid*>(&PLVNativeInterface::Instance()), nullptr);
  PLVNativeInterface::SetInstance(nullptr);
}

// The user-source and function-switch answers run on the Java thread itself (by design), so
// what they record is guarded here: the Java side's own synchronisation is invisible to the
// thread checker.
class Recorded {
 public:
  void Add(const std::string& text) {
    std::lock_guard lock(mutex_);
    texts_.push_back(text);
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(texts_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> texts_;
};

TEST_F(UnrulySdk, NullsAndOddTextArriveIntactOrAsEmptyText) {
  Recorded sources;
  auto listenForSource = [&] {
    PLVSDKCallback::SetPLVUserSourceCallback(
        PLVUserSourceAction([&](bool, const std::string& source) { sources.Add(source); }));
    bridge->SetUserSourceCallback(std::make_shared<AndroidPLVUserSourceCalllback>());
    Settle();
  };

  SetModes("nulls");
  EXPECT_EQ(bridge->GetChannel(), "");
  EXPECT_EQ(bridge->GetConfigString("k", "fallback"), "");
  listenForSource();
  EXPECT_EQ(sources.Take(), std::vector<std::string>{""});

  SetModes("oddText");
  const std::string channel = bridge->GetChannel();
  EXPECT_EQ(channel.rfind("Ω😀channelΩ😀", 0), 0u);
  EXPECT_GE(channel.size(), std::size_t{1} << 20) << "a 1 MB Java string arrives whole";
  listenForSource();
  EXPECT_EQ(sources.Take(), std::vector<std::string>{"Ünïcødé 😀 source"});

  // A key with a NUL inside is no known function; the line says so with the NUL visible.
  engine::LogCapture log;
  std::atomic<int> switches{0};
  PLVSDKCallback::SetFunctionSwitchCalllback([&](FunctionType, bool) { ++switches; });
  bridge->SetFunctionSwitchCalllback({FunctionType::Function_wangz},
                                     std::make_shared<AndroidFunctionSwitchCalllback>());
  Settle();
  EXPECT_EQ(switches.load(), 0);
  EXPECT_TRUE(log.Contains("onFunctionSwitchResult: no function is called Function_wangz\\0tail"));
}

TEST_F(UnrulySdk, ASlowCallIsWaitedForAndItsAnswerKept) {
  SetModes("slow");
  EXPECT_EQ(bridge->GetChannel(), "unruly");
  RequestReward();
  Settle();
  EXPECT_EQ(rewardsGranted, 1);
}

}  // namespace
}  // namespace Palvo
