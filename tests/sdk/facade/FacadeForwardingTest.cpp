// The facade over its real native layer and a recording bridge: every operation the game or
// the demo screen can call arrives at the bridge operation of the same meaning, with the
// texts and numbers the Java side expects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/manager/PLVSDKManager.h"
#include "sdk/util/StaticOtherConfig.h"
#include "tests/sdk/facade/RecordingBridge.h"
#include "tests/sdk/facade/TempPrefs.h"

namespace Palvo {
namespace {

using Strings = std::vector<std::string>;

// Runs the facade over its real native layer and records what arrives at the bridge. Each test
// calls the facade and compares the recorded list of calls, texts included, with the expected one,
// so an extra, missing or reordered call fails. The facade instance, the callback slots and the
// debug flag are static and outlive a test, which is why they are reset on both sides of it.
// InitSDK is left out of the table of operations and tested alone, because it changes the defaults
// that later config requests carry.
class FacadeForwarding : public ::testing::Test {
 protected:
  // The preference and bridge members are already constructed when this runs, so a facade created
  // by the test body finds both in place.
  void SetUp() override {
    engine::Engine::Reset();
    PLVSDKManager::ResetInstance();
    PLVSDKCallback::ClearAll();
    StaticOtherConfig::IsDebugLog = true;
  }
  // Runs before the fixture's members are destroyed, so the facade goes away while the bridge and
  // the preferences still exist.
  void TearDown() override {
    PLVSDKManager::ResetInstance();
    PLVSDKCallback::ClearAll();
    StaticOtherConfig::IsDebugLog = true;
  }

  // Members are destroyed in reverse order, so the preferences outlast the bridge. Keep this
  // order.
  testing::TempPrefs prefs;
  testing::BridgeGuard bridge;
};

TEST_F(FacadeForwarding, EveryOperationReachesItsBridgeOperation) {
  using F = PLVSDKManager;
  // One facade call and the exact list of bridge calls it must cause; an empty list means that
  // nothing may arrive.
  struct Row {
    const char* name;
    std::function<void(F&)> call;
    Strings bridgeCalls;
  };
  // Enumerations cross as names, with the interstitial type as an exception: iv8 arrives as 7. A
  // float is written with six decimals, so 0.25f becomes 0.250000. Config requests carry a default
  // after the key, and since InitSDK has not run here, the defaults differ from those in the
  // initialisation test. LogRewardAdBtnShow has no bridge operation of its own in this table and
  // arrives as an ordinary event with the position as a parameter.
  const std::vector<Row> rows = {
      {"focus", [](F& f) { f.SetGameFocusListener([](bool) {}); }, {"SetGameFocusListener"}},
      {"rewardClick", [](F& f) { f.SetRewardClickListener([] {}); }, {"SetRewardClickListener"}},
      {"purchased", [](F& f) { f.PurchasedRemoveAds(); }, {"PurchasedRemoveAds"}},
      {"interstitial",
       [](F& f) {
         f.ShowInterstitialAd(
             PLVIVAdPositionName::IV_NextLevel, [] {}, IVADType::iv8);
       },
       {"showInterstitialAd(IV_NextLevel,7)"}},
      {"reward",
       [](F& f) {
         // One request makes two bridge calls, and the order matters: the last argument sets the
         // toast switch before the advertisement is asked for.
         f.ShowRewardAd(
             PLVRVPositionName::RV_RelifeMonster, [](bool) {}, [] {}, false);
       },
       {"SetShowSDKToast(false)", "showRewardAd(RV_RelifeMonster,-1)"}},
      {"native",
       [](F& f) { f.ShowNative(nullptr, nullptr, "Native_Stage_Fail"); },
       {"ShowNativeAd(norect,nocam,Native_Stage_Fail)"}},
      {"removeNative", [](F& f) { f.RemoveNative(); }, {"RemoveNativeAd"}},
      {"readyNative", [](F& f) { EXPECT_TRUE(f.IsReadyNativeAd()); }, {"IsReadyNativeAd"}},
      {"readyInter", [](F& f) { EXPECT_FALSE(f.IsReadyInterstitialAd()); }, {"isInterstitialAdReady"}},
      {"readyReward", [](F& f) { EXPECT_TRUE(f.IsReadyRewardAd()); }, {"isRewardAdReady"}},
      {"bannerTop",
       [](F& f) { f.ShowBanner(PLVBannerAlign::BannerCenterTopAlign); },
       {"showBannerAd(BannerCenterTopAlign)"}},
      {"hideBanner", [](F& f) { f.HideBanner(); }, {"hideBannerAd"}},
      {"event1", [](F& f) { f.LogEvent("a"); }, {"onEvent(a)"}},
      {"event3", [](F& f) { f.LogEvent("a", "k", "v"); }, {"onEvent(a,k,v)"}},
      {"event5", [](F& f) { f.LogEvent("a", "k1", "v1", "k2", "v2"); }, {"onEvent(a,k1,v1,k2,v2)"}},
      {"eventMap",
       [](F& f) {
         f.LogEvent("a", F::StringMap{{"x", "1"}});
       },
       {"onEvent(a,x=1)"}},
      {"levelStart", [](F& f) { f.LevelStart(9); }, {"LevelStart(9)"}},
      {"levelEnd",
       [](F& f) { EXPECT_TRUE(f.LevelEnd(2, StageResult::StageBack)); },
       {"LevelEnd(2,StageBack)"}},
      {"rewardButton",
       [](F& f) { f.LogRewardAdBtnShow("RV_GetBox"); },
       {"onEvent(ad_button_show,ad_position,RV_GetBox)"}},
      {"configStr", [](F& f) { f.GetConfigStr(PLVParamKey::UserGroup); }, {"GetConfigString(UserGroup,)"}},
      {"configInt", [](F& f) { f.GetConfigInt(PLVParamKey::UserGroup); }, {"GetConfigInt(UserGroup,0)"}},
      {"configBool",
       [](F& f) { f.GetConfigBool(PLVParamKey::UserGroup); },
       {"GetConfigBool(UserGroup,false)"}},
      {"review", [](F& f) { f.Review(); }, {"Review"}},
      {"moreGame", [](F& f) { f.OpenMoreGame(); }, {"OpenMoreGame"}},
      {"policy", [](F& f) { f.OpenPolicyPop(); }, {"OpenPolicyPop"}},
      {"showCross", [](F& f) { f.showPictureCross(); }, {"showPictureCross"}},
      {"removeCross", [](F& f) { f.removePictureCross(); }, {"removePictureCross"}},
      {"showIcon", [](F& f) { f.showMoreGameIcon(); }, {"showMoreGameIcon"}},
      {"removeIcon", [](F& f) { f.removeMoreGameIcon(); }, {"removeMoreGameIcon"}},
      {"shake", [](F& f) { f.Shake(3, 0.25f); }, {"shake(3,0.250000)"}},
      {"debugMode", [](F& f) { EXPECT_TRUE(f.IsDebugMode()); }, {"IsDebugMode"}},
      {"segment", [](F& f) { f.SetSegment(SegmentType::Other7); }, {"SetSegment(Other7)"}},
      {"products",
       [](F& f) {
         // Expectations inside a row's lambda check the value that comes back, while the list
         // beside it checks the call that went out.
         EXPECT_EQ(f.GetIAPProductList(), (F::StringMap{{"vip", "4.99"}}));
       },
       {"GetIAPProductList"}},
      {"share", [](F& f) { f.Share("come play"); }, {"ShareTxt(come play)"}},
      {"apns", [](F& f) { f.RegistAPNS(); }, {"RegistAPNS"}},
      {"notify",
       [](F& f) { f.RegistNotification("n7", "b", "2024-03-05 08:00:00", 2, "t", "s"); },
       {"RegistNotification(n7,b,2024-03-05 08:00:00,2,t,s)"}},
      {"removeAllNotes", [](F& f) { f.RemoveAllNotifications(); }, {"RemoveAllNotifications"}},
      {"removeNote", [](F& f) { f.RemoveNotification("n7"); }, {"RemoveNotification(n7)"}},
      {"toast", [](F& f) { f.Toast("saved"); }, {"toast(saved)"}},
      {"userSource",
       [](F& f) { f.SetUserSourceListener([](bool, const std::string&) {}); },
       {"SetUserSourceCallback(plain)"}},
      {"userSourceCampaign",
       [](F& f) { f.SetUserSourceListener([](bool, const std::string&, const std::string&) {}); },
       {"SetUserSourceCallback(campaign)"}},
      {"common",
       [](F& f) { f.SetPLVCommonCallback([](CommonCallbackCode, const std::string&) {}); },
       {"SetSDKCommonCallback"}},
      {"switches",
       [](F& f) {
         // The switch names are joined into one text with a semicolon after each, the last one
         // included.
         f.SetFunctionSwitchListener({FunctionType::Function_IP, FunctionType::Function_other3},
                                     [](FunctionType, bool) {});
       },
       {"SetFunctionSwitchCalllback(Function_IP;Function_other3;)"}},
      {"logEnable", [](F& f) { f.SetLogEnable(false); }, {"SetLogEnable(false)"}},
      {"tracking", [](F& f) { f.LogTrackingEvent(TrackingEventType::GuildStart); }, {}},
  };
  // Answers for the rows that check a return value. Interstitial readiness is not set here, and
  // its row expects false.
  bridge->nativeReady = true;
  bridge->rewardReady = true;
  bridge->debugMode = true;
  bridge->productList = {{"vip", "4.99"}};
  PLVSDKManager& facade = PLVSDKManager::Instance();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this, each row would also see the calls of the rows before it. The facade itself is
    // shared, so a row must not rely on untouched facade state.
    bridge->calls.clear();
    row.call(facade);
    EXPECT_EQ(bridge->calls, row.bridgeCalls);
  }
}

// Initialisation goes down once: defaults are loaded, the init slot is filled, the version is
// sent, and the channel is asked for (twice, by the native layer) only for its log line.
TEST_F(FacadeForwarding, InitialisationReachesTheBridgeOnce) {
  PLVSDKManager& facade = PLVSDKManager::Instance();
  int answers = 0;
  facade.InitSDK([&] { ++answers; });
  // Adding 100 makes a wrongly kept second callback visible: the final count would no longer be 1.
  facade.InitSDK([&] { answers += 100; });
  EXPECT_EQ(bridge->calls, (Strings{"Init", "SetKinroSDKVersion(3.0.1)", "GetChannel", "GetChannel"}));
  // The native layer parks the callback in this static slot until the Java side answers. The test
  // takes it out and runs it in place of that answer.
  auto waiting = PLVSDKCallback::mInitCallback.Take();
  ASSERT_TRUE(waiting);
  (*waiting)();
  EXPECT_EQ(answers, 1);

  // After initialisation the shipped default of UserGroup is what the Java side is offered.
  bridge->calls.clear();
  // UserGroup now carries a default of 0 for the text request, where the table above, without
  // InitSDK, shows nothing after the comma. The same default reads as 0 for the integer and false
  // for the boolean.
  facade.GetConfigStr(PLVParamKey::UserGroup);
  facade.GetConfigInt(PLVParamKey::UserGroup);
  facade.GetConfigBool(PLVParamKey::UserGroup);
  EXPECT_EQ(bridge->calls, (Strings{"GetConfigString(UserGroup,0)", "GetConfigInt(UserGroup,0)",
                                    "GetConfigBool(UserGroup,false)"}));
}

}  // namespace
}  // namespace Palvo
