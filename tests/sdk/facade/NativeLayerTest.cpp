// PLVSDKNative over a recording bridge: the "[PLVSDKNative] " lines, the texts and numbers
// that reach the bridge, the registry slots it fills and the online-parameter defaults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/native/PLVSDKNative.h"
#include "sdk/util/PLVParams.h"
#include "sdk/util/StaticOtherConfig.h"
#include "tests/sdk/facade/RecordingBridge.h"

namespace Palvo {
namespace {

using Strings = std::vector<std::string>;

// Drives a real PLVSDKNative against a recording bridge while the log is captured. The members are
// built in declaration order, so the bridge is installed and the capture is running before native
// exists, and native is destroyed before either of them.
class NativeLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The debug switch and the callback registry are static and outlive a test, so each test
    // starts from a known state whatever ran before it.
    StaticOtherConfig::IsDebugLog = true;
    PLVSDKCallback::ClearAll();
  }
  void TearDown() override {
    StaticOtherConfig::IsDebugLog = true;
    // Callbacks left in the registry may refer to local variables of the test body that has just
    // ended, so they are dropped here.
    PLVSDKCallback::ClearAll();
  }
  // Returns the Info messages that start with the layer's prefix. Searching backwards from
  // position 0 can only match at the very start, so a prefix further inside a message does not
  // count.
  Strings NativeLines() const {
    Strings lines;
    for (const auto& line : capture.Messages(engine::LogLevel::Info))
      if (line.rfind("[PLVSDKNative] ", 0) == 0) lines.push_back(line);
    return lines;
  }

  testing::BridgeGuard bridge;
  engine::LogCapture capture;
  PLVSDKNative native;
};

// One row per reporting operation: the debug line it writes and what reaches the bridge.
TEST_F(NativeLayer, ReportingOperationsLogThenCallTheBridge) {
  struct Row {
    const char* name;
    std::function<void(PLVSDKNative&)> call;
    const char* line;
    const char* bridgeCall;
  };
  // The texts are compared exactly, uneven labels included: the five-argument event writes _key01
  // but _key2, and LevelEnd writes _stageResult for a number but _win for a text. Integer levels
  // reach the bridge as decimal text, the map row logs only the entry count, and the reward button
  // has no bridge call of its own but becomes an ad_button_show event.
  const Row rows[] = {
      {"event1", [](PLVSDKNative& n) { n.LogEvent("boot"); }, "[PLVSDKNative] logEvent : boot",
       "onEvent(boot)"},
      {"event3", [](PLVSDKNative& n) { n.LogEvent("shop", "item", "sword"); },
       "[PLVSDKNative] logEvent : shop , _key : item , _value : sword",
       "onEvent(shop,item,sword)"},
      {"event5", [](PLVSDKNative& n) { n.LogEvent("e", "k1", "v1", "k2", "v2"); },
       "[PLVSDKNative] logEvent : e , _key01 : k1 , _value01 : v1 , _key2 : k2 , _value02 : v2",
       "onEvent(e,k1,v1,k2,v2)"},
      {"eventMap", [](PLVSDKNative& n) { n.LogEvent("m", {{"a", "1"}, {"b", "2"}}); },
       "[PLVSDKNative] logEvent : m , _eventDic.count : 2", "onEvent(m,a=1,b=2)"},
      {"startInt", [](PLVSDKNative& n) { n.LevelStart(-7); },
       "[PLVSDKNative] LevelStart _level : -7", "LevelStart(-7)"},
      {"startText", [](PLVSDKNative& n) { n.LevelStart("S_1"); },
       "[PLVSDKNative] LevelStart _level : S_1", "LevelStart(S_1)"},
      {"endInt", [](PLVSDKNative& n) { EXPECT_TRUE(n.LevelEnd(12, StageResult::StageRetry)); },
       "[PLVSDKNative] LevelEnd _level : 12 , _stageResult : StageRetry",
       "LevelEnd(12,StageRetry)"},
      {"endText", [](PLVSDKNative& n) { EXPECT_TRUE(n.LevelEnd("3", StageResult::StageFail)); },
       "[PLVSDKNative] LevelEnd _level : 3 , _win : StageFail", "LevelEnd(3,StageFail)"},
      {"rewardButton", [](PLVSDKNative& n) { n.LogRewardAdBtnShow("shop_top"); },
       "[PLVSDKNative] LogRewardAdBtnShow _pos : shop_top",
       "onEvent(ad_button_show,ad_position,shop_top)"},
      {"review", [](PLVSDKNative& n) { n.Review(); }, "[PLVSDKNative] Review", "Review"},
      {"privacy", [](PLVSDKNative& n) { n.OpenPrivacyURL(); }, "[PLVSDKNative] OpenPrivacyURL",
       "OpenPrivacyURL"},
      {"terms", [](PLVSDKNative& n) { n.OpenUserTermURL(); }, "[PLVSDKNative] OpenUserTermURL",
       "OpenUserTermURL"},
      {"moreGame", [](PLVSDKNative& n) { n.OpenMoreGame(); }, "[PLVSDKNative] OpenMoreGame",
       "OpenMoreGame"},
      {"policy", [](PLVSDKNative& n) { n.OpenPolicyPop(); }, "[PLVSDKNative] OpenPolicyPop",
       "OpenPolicyPop"},
      {"tracking", [](PLVSDKNative& n) { n.LogTrackingEvent(TrackingEventType::GuildEnd); },
       "[PLVSDKNative] LogTrackingEvent _eventType : GuildEnd", "LogTrackingEvent(GuildEnd)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both records are emptied for each row, so comparing with a one-element list also shows that
    // the operation wrote no second line and made no second call.
    capture.Clear();
    bridge->calls.clear();
    row.call(native);
    EXPECT_EQ(NativeLines(), Strings{row.line});
    EXPECT_EQ(bridge->calls, Strings{row.bridgeCall});
  }
}

// The switch governs only the prefixed lines; the work itself must go on when logging is off.
TEST_F(NativeLayer, DebugSwitchSilencesTheLinesButNotTheCalls) {
  StaticOtherConfig::IsDebugLog = false;
  native.LevelStart(4);
  native.Review();
  EXPECT_TRUE(NativeLines().empty());
  EXPECT_EQ(bridge->calls, (Strings{"LevelStart(4)", "Review"}));
}

// These operations reach the bridge with the switch on and still log nothing under the prefix. The
// 0.5f shows up as 0.500000 because the double formats it with std::to_string.
TEST_F(NativeLayer, PlainForwardsWriteNoLine) {
  native.Toast("hi");
  native.Shake(2, 0.5f);
  native.ShowBanner(PLVBannerAlign::BannerCenterTopAlign);
  native.HideBanner();
  native.SetSegment(SegmentType::Other3);
  native.ShareTxt("share me");
  native.RegistNotification("n1", "body", "2024-03-05", 3, "t", "s");
  EXPECT_TRUE(NativeLines().empty());
  EXPECT_EQ(bridge->calls,
            (Strings{"toast(hi)", "shake(2,0.500000)", "showBannerAd(BannerCenterTopAlign)",
                     "hideBannerAd", "SetSegment(Other3)", "ShareTxt(share me)",
                     "RegistNotification(n1,body,2024-03-05,3,t,s)"}));
}

TEST_F(NativeLayer, RewardRequestSendsThePlacementNameAndCountMinusOne) {
  bool filledDuringCall = false;
  // The hook runs inside the double's showRewardAd, before ShowRewardAd returns. An answer can
  // arrive that early, so both slots have to be filled before the bridge is called; storing them
  // afterwards would leave this flag false.
  bridge->duringAdRequest = [&] {
    filledDuringCall = !PLVSDKCallback::mRewardCallback.IsEmpty() &&
                       !PLVSDKCallback::mRewardShowFailedCallback.IsEmpty();
  };
  bool rewarded = false;
  native.ShowRewardAd(PLVRVPositionName::RV_GetBox, [&](bool ok) { rewarded = ok; }, [] {});
  EXPECT_EQ(bridge->calls, Strings{"showRewardAd(RV_GetBox,-1)"});
  EXPECT_TRUE(filledDuringCall) << "callbacks must wait in the registry before the bridge call";
  (*PLVSDKCallback::mRewardCallback.Take())(true);
  // Taking the callback out of the slot and running it with true must reach the lambda passed to
  // ShowRewardAd.
  EXPECT_TRUE(rewarded);
}

// Passing no callback must clear the slot; otherwise the answer to this request would run the
// callback of an earlier one.
TEST_F(NativeLayer, InterstitialRequestWithEmptyCallbackEmptiesTheSlot) {
  bool oldRan = false;
  PLVSDKCallback::mInterAdCallback.Store([&] { oldRan = true; });
  native.ShowInterstitialAd(PLVIVAdPositionName::IV_Fail, nullptr, IVADType::IV1);
  // The 0 is the integer value of IVADType::IV1, which the double writes as a number.
  EXPECT_EQ(bridge->calls, Strings{"showInterstitialAd(IV_Fail,0)"});
  EXPECT_TRUE(PLVSDKCallback::mInterAdCallback.IsEmpty());
  // The replaced callback is discarded without being run.
  EXPECT_FALSE(oldRan);
}

// Each slot holds one callback, so the second request overwrites both callbacks of the first.
// Taking and running both slots therefore leaves first at 0 and raises second to 2, once for the
// reward and once for the failure.
TEST_F(NativeLayer, ANewRewardRequestReplacesTheUnansweredOne) {
  int first = 0, second = 0;
  native.ShowRewardAd(PLVRVPositionName::RV_GetTips, [&](bool) { ++first; }, [&] { ++first; });
  native.ShowRewardAd(PLVRVPositionName::RV_Get_Revive, [&](bool) { ++second; },
                      [&] { ++second; });
  (*PLVSDKCallback::mRewardCallback.Take())(false);
  (*PLVSDKCallback::mRewardShowFailedCallback.Take())();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
  // Replacing the callbacks does not hold back the first request; both reach the bridge.
  EXPECT_EQ(bridge->calls,
            (Strings{"showRewardAd(RV_GetTips,-1)", "showRewardAd(RV_Get_Revive,-1)"}));
}

// Matching is case-sensitive and by name only: "googleplay", "Default" and the digit "3" all give
// None. The lower-case text "default" is the one special case and maps to AndroidRoot.
TEST_F(NativeLayer, ChannelTextIsParsedByExactMemberName) {
  struct Row {
    const char* answer;
    AppChannel expected;
  };
  const Row rows[] = {{"default", AppChannel::AndroidRoot}, {"GooglePlay", AppChannel::GooglePlay},
                      {"googleplay", AppChannel::None},     {"", AppChannel::None},
                      {"3", AppChannel::None},              {"AndroidRoot", AppChannel::AndroidRoot},
                      {"KS012", AppChannel::KS012},         {"Default", AppChannel::None}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    // A single queued answer serves both calls, because the double repeats its last one.
    bridge->channelAnswers = {row.answer};
    bridge->calls.clear();
    capture.Clear();
    EXPECT_EQ(native.GetChannel(), row.expected);
    // One GetChannel on the layer asks the bridge twice, yet writes the channel line only once.
    EXPECT_EQ(bridge->calls, (Strings{"GetChannel", "GetChannel"}));
    EXPECT_EQ(capture.Count(std::string("android back getchannel : ") + row.answer), 1u);
  }
}

// With two different answers queued, the first, None, goes into the log line and the second,
// XM006, becomes the result. Folding the two bridge calls into one would change the returned
// channel here.
TEST_F(NativeLayer, ChannelUsesTheSecondAnswerAndLogsTheFirst) {
  bridge->channelAnswers = {"None", "XM006"};
  StaticOtherConfig::IsDebugLog = false;  // the channel line is not a debug line
  EXPECT_EQ(native.GetChannel(), AppChannel::XM006);
  EXPECT_TRUE(capture.Contains("android back getchannel : None"));
  EXPECT_FALSE(capture.Contains("android back getchannel : XM006"));
}

TEST_F(NativeLayer, OnlineParameterDefaultsComeFromTheTableAfterInit) {
  // Before InitSDK the default table is empty: no default text, which reads as 0.
  EXPECT_EQ(native.GetConfigInt("UserGroup"), 0);
  EXPECT_TRUE(capture.Contains("getConfigDefaultValue, _key : UserGroup , tDefault : "));
  // Initialising fills the default table, so from here on UserGroup has the default text "0". The
  // calls and log lines made so far are cleared to keep the checks below exact.
  native.InitSDK(nullptr);
  bridge->calls.clear();
  capture.Clear();
  bridge->onlineValues["UserGroup"] = "4";
  // The default 0 is sent along as the fallback, and the bridge's online value 4 wins over it.
  EXPECT_EQ(native.GetConfigInt("UserGroup"), 4);
  // A key in neither place gives an empty text, which the record shows as nothing after the comma.
  EXPECT_EQ(native.GetConfigStr("Missing"), "");
  EXPECT_EQ(bridge->calls,
            (Strings{"GetConfigInt(UserGroup,0)", "GetConfigString(Missing,)"}));
  EXPECT_TRUE(capture.Contains("getConfigDefaultValue, _key : UserGroup , tDefault : 0"));
  EXPECT_TRUE(capture.Contains("[PLVSDKNative] GetConfigInt , _key : UserGroup , tempInt : 4"));
  EXPECT_TRUE(capture.Contains("[PLVSDKNative] tempOnline , _key : Missing , tempOnline : "));
}

// Defaults are read as decimal integers, for the boolean getter too.
TEST_F(NativeLayer, DefaultTextsParseAsDecimalIntegers) {
  // This refers to the shared table itself, so the added entries would leak into other tests if
  // they stayed.
  auto& table = PLVParams::OnlineParamDic();
  const auto saved = table;
  table["Word"] = std::string("true");
  table["Seven"] = std::string("7");
  table["Junk"] = std::string("7x");
  table["Flag"] = true;  // its text "True" is no integer either
  table["Negative"] = -2;
  native.InitSDK(nullptr);
  // The table is restored before the getters run, yet the rows still expect the added entries.
  // InitSDK therefore has to keep its own copy of the defaults rather than look them up here
  // later.
  table = saved;

  struct Row {
    const char* key;
    int intDefault;
    bool boolDefault;
  };
  // No online values are set, so the bridge hands back the fallback it was given and each row
  // shows the parsed default. The whole text must be a number, so "7x" gives 0 rather than 7. For
  // the boolean getter any non-zero number is true, -2 included, while the word "true" gives
  // false.
  const Row rows[] = {{"Word", 0, false}, {"Seven", 7, true},    {"Junk", 0, false},
                      {"Flag", 0, false}, {"Negative", -2, true}, {"Absent", 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(native.GetConfigInt(row.key), row.intDefault);
    EXPECT_EQ(native.GetConfigBool(row.key), row.boolDefault);
  }
  EXPECT_TRUE(capture.Contains("[PLVSDKNative] GetConfigBool , _key : Seven , tBoolValue : True"));
  EXPECT_TRUE(capture.Contains("[PLVSDKNative] GetConfigBool , _key : Word , tBoolValue : False"));
}

// The callback travels through the double's Init into the base class, which stores it in the
// registry; InitSDK itself does not have to run it.
TEST_F(NativeLayer, InitFillsTheInitSlotThroughTheBridge) {
  bool ran = false;
  native.InitSDK([&] { ran = true; });
  ASSERT_FALSE(bridge->calls.empty());
  // Only the first call is checked, which leaves room for InitSDK to make further bridge calls
  // after Init.
  EXPECT_EQ(bridge->calls.front(), "Init");
  auto callback = PLVSDKCallback::mInitCallback.Take();
  // Stops the test before an empty slot is dereferenced.
  ASSERT_TRUE(callback);
  (*callback)();
  EXPECT_TRUE(ran);
}

// The plain and campaign user-source callbacks have separate slots. Registering the plain one
// twice replaces it, so "first:" never appears in the text, while the campaign one is left
// untouched.
TEST_F(NativeLayer, ListenerRegistrationsFillTheirSlotsAndHandOverFreshProxies) {
  std::string got;
  native.SetUserSourceListener([&](bool, const std::string& s) { got += "first:" + s; });
  native.SetUserSourceListener([&](bool, const std::string& s) { got += "second:" + s; });
  native.SetUserSourceListener(
      [&](bool, const std::string&, const std::string& c) { got += " campaign:" + c; });
  native.SetFunctionSwitchListener({FunctionType::Function_wangz, FunctionType::Function_bing},
                                   [&](FunctionType, bool) { got += " switch"; });
  native.SetPLVCommonCallback([&](CommonCallbackCode, const std::string&) { got += " common"; });

  (*PLVSDKCallback::mPLVUserSourceCallback.Take())(true, "organic");
  (*PLVSDKCallback::mPLVUserSourceCallbackWithCampaignName.Take())(true, "ads", "spring");
  (*PLVSDKCallback::mFunctionSwitchCalllback.Load())(FunctionType::Function_bing, true);
  (*PLVSDKCallback::mPLVCommonCallback.Take())(CommonCallbackCode::FirebaseOnlineParamGet_Succ,
                                               "");
  // The text builds up in the order the slots are run above, not in the order of registration.
  EXPECT_EQ(got, "second:organic campaign:spring switch common");
  // The double adds "(null)" for a missing proxy, so these lines also show that every registration
  // handed one over, the repeated one included.
  EXPECT_EQ(bridge->calls,
            (Strings{"SetUserSourceCallback(plain)", "SetUserSourceCallback(plain)",
                     "SetUserSourceCallback(campaign)",
                     "SetFunctionSwitchCalllback(Function_wangz;Function_bing;)",
                     "SetSDKCommonCallback"}));
}

// The opener lambda captures nothing and reaches the list through this function. The list lives as
// long as the process, so a test clears it before use.
std::vector<std::string>& OpenedUrls() {
  static std::vector<std::string> urls;
  return urls;
}

// The space and the semicolon must arrive unchanged in one string, with no escaping or splitting
// on the way.
TEST_F(NativeLayer, BrowserUrlGoesToTheSystemOpenerNotTheBridge) {
  OpenedUrls().clear();
  engine::Application::SetUrlOpener([](const std::string& url) {
    OpenedUrls().push_back(url);
    return true;
  });
  native.OpenUrlByBrowser("https://example.org/a b?x=1;rm -rf");
  // The opener is a static setting, so it is reset before the checks and cannot serve later tests.
  engine::Application::SetUrlOpener(nullptr);
  EXPECT_EQ(OpenedUrls(), Strings{"https://example.org/a b?x=1;rm -rf"});
  EXPECT_TRUE(bridge->calls.empty());
  // The debug line names the operation but leaves out the address.
  EXPECT_EQ(NativeLines(), Strings{"[PLVSDKNative] OpenUrlByBrowser"});
}

// Some answers are set to true and the others keep their false default, so a query wired to the
// wrong bridge method would show up.
TEST_F(NativeLayer, QueriesReturnTheBridgeAnswers) {
  bridge->rewardReady = true;
  bridge->debugMode = true;
  bridge->productList = {{"coins_100", "0.99"}};
  EXPECT_TRUE(native.IsReadyRewardAd());
  EXPECT_FALSE(native.IsReadyInterstitialAd());
  EXPECT_FALSE(native.IsReadyNativeAd());
  EXPECT_TRUE(native.IsDebugMode());
  EXPECT_EQ(native.GetIAPProductList(), (IPLVSDK::StringMap{{"coins_100", "0.99"}}));
}

}  // namespace
}  // namespace Palvo
