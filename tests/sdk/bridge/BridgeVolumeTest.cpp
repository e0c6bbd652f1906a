// A million calls of each kind from the main thread, which never returns to Java: -Xcheck:jni
// (on for the whole binary) must have nothing to say: no call left unchecked for exceptions,
// no local reference left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BridgeJvm.h"
#include "engine/java/JObject.h"
#include "engine/java/JavaProxy.h"
#include "sdk/bridge/PLVNativeInterfaceAndroid.h"
#include "sdk/proxy/AndroidPLVCommonCalllback.h"
#include "sdk/util/StaticOtherConfig.h"

namespace Palvo {
namespace {

constexpr int kCalls = 1000000;

class BridgeVolume : public bridgetest::BridgeJvmTest {
 protected:
  void SetUp() override {
    BridgeJvmTest::SetUp();
    StaticOtherConfig::IsDebugLog = false;  // the getters' debug lines are not under test
    quiet = engine::JClass::Find("com.palvo.bridgetest.QuietSdk").New("()V");
    bridge = std::make_unique<PLVNativeInterfaceAndroid>(quiet.Clone());
  }
  void TearDown() override {
    StaticOtherConfig::IsDebugLog = true;
    BridgeJvmTest::TearDown();
  }
  std::int64_t JavaCalls() const { return quiet.Call<std::int64_t>("callCount", "()J"); }

  engine::JObject quiet;
  std::unique_ptr<PLVNativeInterfaceAndroid> bridge;
};

TEST_F(BridgeVolume, AMillionCallsOfEachKindLeaveNothingBehind) {
  struct Kind {
    const char* what;
    int count;
    std::function<void(PLVNativeInterfaceAndroid&)> call;
  };
  const std::string level = "level-12";
  const std::vector<Kind> kinds = {
      {"no arguments", kCalls, [](auto& b) { b.hideBannerAd(); }},
      {"boolean result", kCalls, [](auto& b) { ASSERT_TRUE(b.isRewardAdReady()); }},
      {"one string", kCalls, [&](auto& b) { b.LevelStart(level); }},
      {"long argument", kCalls, [](auto& b) { b.shake(1, 1.0f); }},
      {"string and int to int", kCalls, [](auto& b) { ASSERT_EQ(b.GetConfigInt("key", 1), 4); }},
      {"strings to string",
       kCalls, [](auto& b) { ASSERT_EQ(b.GetConfigString("key", "fallback"), "fallback"); }},
      // A new HashMap and a new proxy per call cost more; fewer of them show the same.
      {"map", kCalls / 10, [](auto& b) { b.onEvent("e", {{"a", "1"}, {"b", "2"}}); }},
      {"proxy hand-over", kCalls / 100,
       [](auto& b) { b.SetSDKCommonCallback(std::make_shared<AndroidPLVCommonCalllback>()); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const std::int64_t before = JavaCalls();
    // A leak shows within the first hundred calls (the VM warns past 32 local references);
    // stop there instead of crawling through a million leaking calls.
    const std::size_t mark = bridgetest::VmOutput().size();
    for (int i = 0; i < 100; ++i) kind.call(*bridge);
    const std::string early = bridgetest::VmOutput().substr(mark);
    ASSERT_TRUE(bridgetest::JniComplaints(early).empty()) << early;
    for (int i = 100; i < kind.count; ++i) kind.call(*bridge);
    EXPECT_EQ(JavaCalls() - before, kind.count) << "every call reached Java";
  }
}

// Every registration hands Java a new proxy; once Java lets go of them, the native side must
// let go too, or a game that re-registers per scene would grow without bound.
TEST_F(BridgeVolume, ProxiesJavaDroppedAreReleased) {
  const std::size_t baseline = engine::LiveJavaProxyCount();
  for (int i = 0; i < 2000; ++i)
    bridge->SetSDKCommonCallback(std::make_shared<AndroidPLVCommonCalllback>());
  EXPECT_GE(engine::LiveJavaProxyCount(), baseline) << "held while Java may still hold them";
  const engine::JClass system = engine::JClass::Find("java.lang.System");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (engine::LiveJavaProxyCount() > baseline + 50 && std::chrono::steady_clock::now() < deadline) {
    system.CallStaticVoid("gc", "()V");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LE(engine::LiveJavaProxyCount(), baseline + 50);
}

}  // namespace
}  // namespace Palvo
