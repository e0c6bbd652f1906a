// The bridge of a process without a Java side.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

#include "sdk/bridge/PLVNativeInterfaceDefault.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/enums/PLVEnums.h"

namespace Palvo {
namespace {

class DefaultBridge : public ::testing::Test {
 protected:
  // The callback slots are static and outlive the fixture, so they are emptied on both sides of
  // each test.
  void SetUp() override { PLVSDKCallback::ClearAll(); }
  void TearDown() override { PLVSDKCallback::ClearAll(); }
  PLVNativeInterfaceDefault bridge;
};

TEST_F(DefaultBridge, InitCallsBackAtOnceAndStoresNothing) {
  int calls = 0;
  bridge.Init([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(PLVSDKCallback::mInitCallback.IsEmpty());
  bridge.Init(nullptr);  // an empty callback is not called
  EXPECT_EQ(calls, 1);
}

TEST_F(DefaultBridge, ListenersDoNotFillTheRegistry) {
  bridge.SetGameFocusListener([](bool) {});
  bridge.SetRewardClickListener([] {});
  EXPECT_TRUE(PLVSDKCallback::mGameFocusCallback.IsEmpty());
  EXPECT_TRUE(PLVSDKCallback::mRewardClickCallback.IsEmpty());
}

TEST_F(DefaultBridge, FixedResults) {
  EXPECT_EQ(bridge.GetChannel(), "");
  EXPECT_EQ(bridge.GetConfigInt("UserGroup", 7), 7);
  EXPECT_EQ(bridge.GetConfigString("k", "fallback"), "fallback");
  // The fallback is true and the answer still false: unlike the int and string getters above, this
  // one ignores its fallback.
  EXPECT_FALSE(bridge.GetConfigBool("k", true));
  EXPECT_TRUE(bridge.GetIAPProductList().empty());
  const bool answers[] = {bridge.isBannerAdReady(),  bridge.isInterstitialAdReady(),
                          bridge.isRewardAdReady(),  bridge.isVideoAdReady(),
                          bridge.IsReadyNativeAd(),  bridge.IsDebugMode(),
                          bridge.showPictureCross(), bridge.showMoreGameIcon()};
  for (bool answer : answers) EXPECT_FALSE(answer);
}

TEST(BridgeInstance, WithoutAJvmTheStandAloneBridgeIsUsedAndSaidOnce) {
  // No jar: the VM cannot be started, as on a machine without the Java side.
  ASSERT_EQ(setenv("ARENA_JAR", "no-such-dir/none.jar", 1), 0);
  // Capturing has to begin before Instance() is called, since that call writes the line counted
  // below.
  engine::LogCapture log;
  // Drops an instance chosen earlier, so the next Instance() has to decide again with the jar path
  // set above.
  PLVNativeInterface::SetInstance(nullptr);
  PLVNativeInterface& bridge = PLVNativeInterface::Instance();
  EXPECT_NE(dynamic_cast<PLVNativeInterfaceDefault*>(&bridge), nullptr);
  // The same address on a second call, together with the single log line below, shows that the
  // choice is not repeated.
  EXPECT_EQ(&PLVNativeInterface::Instance(), &bridge) << "decided once";
  EXPECT_EQ(log.CountContaining("PLVNativeInterface: no Java VM"), 1u);
  // Leaves no chosen bridge behind for later tests in this process; the environment variable does
  // stay set.
  PLVNativeInterface::SetInstance(nullptr);
}

}  // namespace
}  // namespace Palvo
