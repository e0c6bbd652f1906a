// Java calls that fail (a method this SDK version lacks, a signature that differs, a Java
// exception) are logged one by one and give the default result; the bridge keeps working.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BridgeJvm.h"
#include "engine/core/Log.h"
#include "engine/java/JObject.h"
#include "engine/java/JavaProxy.h"
#include "sdk/bridge/PLVNativeInterfaceAndroid.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllback.h"

namespace Palvo {
namespace {

class BridgeFailures : public bridgetest::BridgeJvmTest {
 protected:
  void SetUp() override {
    BridgeJvmTest::SetUp();
    PLVSDKCallback::ClearAll();
    partial = engine::JClass::Find("com.palvo.bridgetest.PartialSdk").New("()V");
    bridge = std::make_unique<PLVNativeInterfaceAndroid>(partial.Clone());
  }
  void TearDown() override {
    PLVSDKCallback::ClearAll();
    BridgeJvmTest::TearDown();
  }

  int HideBannerCount() const { return partial.Call<std::int32_t>("hideBannerCount", "()I"); }

  engine::JObject partial;
  std::unique_ptr<PLVNativeInterfaceAndroid> bridge;
};

TEST_F(BridgeFailures, EachFailureIsLoggedAndTheNextCallWorks) {
  struct Row {
    const char* what;
    std::function<void(PLVNativeInterfaceAndroid&)> failing;
    const char* errorPart;  // the error line names the cause
  };
  const std::vector<Row> rows = {
      {"missing bool", [](auto& b) { EXPECT_FALSE(b.isRewardAdReady()); }, "isRewardAdReady"},
      {"missing bool with arguments",
       [](auto& b) { EXPECT_FALSE(b.GetConfigBool("k", true)); }, "getConfigBool"},
      {"missing void", [](auto& b) { b.onEvent("e"); }, "onEvent"},
      {"other signature",
       [](auto& b) { b.LevelEnd("3", StageResult::StageFail); }, "levelEnd(Ljava/lang/String;I)V"},
      {"throwing bool", [](auto& b) { EXPECT_FALSE(b.isVideoAdReady()); }, "video module crashed"},
      {"throwing int", [](auto& b) { EXPECT_EQ(b.GetConfigInt("k", 9), 0); }, "no online parameters"},
      {"throwing string", [](auto& b) { EXPECT_EQ(b.GetChannel(), ""); }, "channel unknown"},
      {"missing proxy hand-over",
       [](auto& b) {
         b.SetUserSourceCallback(std::make_shared<AndroidPLVUserSourceCalllback>());
       },
       "getUserSource"},
  };
  int hides = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::LogCapture log;
    row.failing(*bridge);
    const std::vector<std::string> errors = log.Messages(engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(row.errorPart), std::string::npos) << errors.front();
    // The next calls of every kind work normally.
    EXPECT_TRUE(bridge->isInterstitialAdReady());
    EXPECT_EQ(bridge->GetConfigString("k", "v"), "k=v");
    bridge->hideBannerAd();
    EXPECT_EQ(HideBannerCount(), ++hides);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), errors.size()) << "no new errors";
  }
}

// An init the Java side never received has ended, unsuccessfully: the init action runs once,
// in a later frame, as after the SDK's own onInitFail (the game's music starts all the same).
TEST_F(BridgeFailures, InitWithoutTheJavaMethodsEndsInitialisation) {
  engine::LogCapture log;
  int inits = 0;
  bridge->Init([&] { ++inits; });
  EXPECT_EQ(inits, 0) << "runs on the main thread in a later frame";
  EXPECT_TRUE(log.Contains("init ----- 02"));
  bridgetest::RunFrame();
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(PLVSDKCallback::mInitCallback.IsEmpty());
  // setKinroSDKVersion, four proxy hand-overs and init: six missing methods, six lines.
  EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 6u);
}

// A show call that fails (missing here) ends its request with the failure outcome at once.
TEST_F(BridgeFailures, AShowCallThatFailsDeliversTheFailureOutcome) {
  int rewards = 0, rewardFailures = 0, interstitials = 0;
  PLVSDKCallback::mRewardCallback.Store([&](bool) { ++rewards; });
  PLVSDKCallback::mRewardShowFailedCallback.Store([&] { ++rewardFailures; });
  PLVSDKCallback::mInterAdCallback.Store([&] { ++interstitials; });
  bridge->showRewardAd("RV_GetBox", -1);
  bridge->showInterstitialAd("IV_Success", IVADType::IV1);
  bridgetest::RunFrame();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(rewardFailures, 1);
  EXPECT_EQ(interstitials, 1);
}

TEST_F(BridgeFailures, TheSdkObjectIsResolvedOnce) {
  // getInstance hands out one object for the process; two bridges talk to the same one.
  PLVNativeInterfaceAndroid first;
  PLVNativeInterfaceAndroid second;
  EXPECT_TRUE(first.JavaObject().IsSameObject(second.JavaObject()));
  EXPECT_EQ(first.KinroSDKVersion, "3.0.1");
  for (const PLVJavaMethodSpec& spec : kPLVJavaMethods)
    EXPECT_TRUE(first.HasMethod(spec.id)) << spec.name << spec.signature;
}

TEST_F(BridgeFailures, AnEmptySdkObjectIsRefused) {
  EXPECT_THROW(PLVNativeInterfaceAndroid{engine::JObject{}}, engine::JavaException);
}

TEST_F(BridgeFailures, InstanceIsTheAndroidBridgeWhileAJvmRuns) {
  PLVNativeInterface::SetInstance(nullptr);
  PLVNativeInterface& instance = PLVNativeInterface::Instance();
  EXPECT_NE(dynamic_cast<PLVNativeInterfaceAndroid*>(&instance), nullptr);
  EXPECT_EQ(&PLVNativeInterface::Instance(), &instance) << "created once";
  PLVNativeInterface::SetInstance(nullptr);
}

}  // namespace
}  // namespace Palvo
