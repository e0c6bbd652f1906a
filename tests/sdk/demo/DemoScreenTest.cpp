// The demo screen over a recording bridge: its exact lines and the facade calls each button
// makes, without a Java side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/demo/PalvoSDKDemo.h"
#include "sdk/manager/PLVSDKManager.h"
#include "sdk/util/StaticOtherConfig.h"
#include "tests/sdk/facade/RecordingBridge.h"
#include "tests/sdk/facade/TempPrefs.h"

namespace Palvo {
namespace {

using Strings = std::vector<std::string>;

// Every test here goes through process-wide state: the engine, the SDK manager, the callback
// registry and a debug flag. The fixture therefore puts all of it back around each test. What the
// screen asks of the SDK lands in bridge->calls and what it logs lands in capture, and the tests
// compare these two records with exact lists.
class DemoScreen : public ::testing::Test {
 protected:
  // The members below are built before this runs, so the recording bridge and the temporary
  // preferences are in place when the singletons are reset.
  void SetUp() override {
    engine::Engine::Reset();
    PLVSDKManager::ResetInstance();
    PLVSDKCallback::ClearAll();
    // One test turns this static flag off, so it is set to true on both sides of each test and the
    // order of tests does not matter.
    StaticOtherConfig::IsDebugLog = true;
  }
  // Runs before the members are destroyed, so the screen and the manager go while the bridge they
  // call is still installed.
  void TearDown() override {
    engine::Engine::Reset();
    PLVSDKManager::ResetInstance();
    PLVSDKCallback::ClearAll();
    StaticOtherConfig::IsDebugLog = true;
  }

  /// Adds the screen and runs its first frame (its start-up sequence).
  PalvoSDKDemo& Open() {
    // The engine owns the object. The returned reference is good until the object is destroyed or
    // the engine is reset, so a test must not use it past either.
    engine::GameObject* screen = engine::GameObject::Create("SDKDemo");
    PalvoSDKDemo* demo = screen->AddComponent<PalvoSDKDemo>();
    // Adding the component is not enough, because start-up belongs to the first frame. Bridge
    // answers meant for start-up must be set before Open(), and answers meant for later presses
    // after it.
    engine::Engine::Step(1.0f / 60.0f);
    return *demo;
  }

  /// Lines of the screen itself (the layers below write their own).
  Strings DemoLines() const {
    Strings lines;
    for (const auto& line : capture.Messages(engine::LogLevel::Info)) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test. "[PLVSDKNative] LevelEnd _level : 3 ..." is dropped and "[PalvoSDKDemo]
      // OnButton_LevelRetry click" is kept. The facade's "android back getchannel" line has
      // neither prefix, so it stays and the expected lists must include it.
      const bool below = line.rfind("[PLVSDKNative]", 0) == 0 ||
                         line.rfind("getConfigDefaultValue", 0) == 0;
      if (!below) lines.push_back(line);
    }
    return lines;
  }

  // Members are destroyed in reverse order: the log capture ends first, then the bridge guard, and
  // the preferences go last.
  testing::TempPrefs prefs;
  testing::BridgeGuard bridge;
  engine::LogCapture capture;
};

TEST_F(DemoScreen, StartUpRegistersTheUserSourceBeforeInitialising) {
  // These answers are consumed while Open() runs, so setting them afterwards would leave start-up
  // with the bridge's defaults.
  bridge->debugMode = true;
  bridge->channelAnswers = {"HW007"};
  // The products are given with gems_10 first, while the expected lines have coins_100 first, so
  // the test also fixes the order in which they are listed.
  bridge->productList = {{"gems_10", "1.99"}, {"coins_100", "0.99"}};
  Open();
  // Whole vectors are compared, so an extra, missing or reordered line fails. Booleans are spelled
  // with a capital, as in "True".
  EXPECT_EQ(DemoLines(), (Strings{"[PalvoSDKDemo] Set UserSource Click, call before init",
                                  "[PalvoSDKDemo] SetLogEnable btn click",
                                  "android back getchannel : HW007",  // inside the facade's InitSDK
                                  "vordex isdebug moden:True",
                                  "key:coins_100;value:0.99",
                                  "key:gems_10;value:1.99"}));
  // SetUserSourceCallback has to be recorded ahead of Init; moving the registration after
  // initialisation fails here even if the log lines stay the same. The switch list is one string
  // with a semicolon after each name, the last included.
  EXPECT_EQ(bridge->calls,
            (Strings{"SetUserSourceCallback(plain)", "Init", "SetKinroSDKVersion(3.0.1)",
                     "GetChannel", "GetChannel", "SetLogEnable(true)", "SetRewardClickListener",
                     "IsDebugMode", "SetFunctionSwitchCalllback(Function_wangz;Function_bing;)",
                     "GetIAPProductList"}));
  EXPECT_TRUE(PLVSDKManager::Instance().IsInitialised());
}

// Each button: the lines it writes and what it asks of the SDK.
TEST_F(DemoScreen, ButtonsWriteTheirLinesAndCallTheirOperation) {
  // An empty calls list is a check too: the press must reach the bridge with nothing. An empty
  // lines list means that nothing is left once DemoLines() has dropped the lower layers' lines.
  struct Row {
    const char* handler;
    Strings lines;
    Strings calls;
  };
  // One screen serves all rows, so they run after start-up and after each other. OnButton_Init
  // therefore expects a line but no second Init call. The readiness rows expect False and True
  // because only rewardReady is set below, and the native advertisement reports "norect" because
  // this fixture gives the screen no image.
  const std::vector<Row> rows = {
      {"OnButton_Init", {"[PalvoSDKDemo] OnButton_Init click, InitSDK auto Callfirst"}, {}},
      {"OnButton_UserSource",
       {"[PalvoSDKDemo] Set UserSource Click, call before init"},
       {"SetUserSourceCallback(plain)"}},
      {"OnButton_SetLogEnable", {"[PalvoSDKDemo] SetLogEnable btn click"}, {}},
      {"OnButton_ShowInterstitialAd",
       {"[PalvoSDKDemo] OnButton_ShowInterstitialAd click", "dic key:coins_100,value:0.99"},
       {"GetIAPProductList"}},
      {"OnButton_ShowRewardAd",
       {"[PalvoSDKDemo] OnButton_ShowRewardAd click"},
       {"SetShowSDKToast(true)", "showRewardAd(RV_GetDoubleCoin,-1)"}},
      {"OnButton_IsReadyIV",
       {"[PalvoSDKDemo] OnButton_IsReadyIV click", "[PalvoSDKDemo] isReadyIV : False"},
       {"isInterstitialAdReady"}},
      {"OnButton_IsReadyRV",
       {"[PalvoSDKDemo] OnButton_IsReadyRV click", "[PalvoSDKDemo] isReadyRV : True"},
       {"isRewardAdReady"}},
      {"OnButton_ShowBanner",
       {"[PalvoSDKDemo] OnButton_ShowBanner click"},
       {"showBannerAd(BannerCenterBottomAlign)"}},
      {"OnButton_HideBanner", {"[PalvoSDKDemo] OnButton_HideBanner click"}, {"hideBannerAd"}},
      {"OnButton_LevelStart", {"[PalvoSDKDemo] OnButton_LevelStart click"}, {"LevelStart(1)"}},
      {"OnButton_LevelSucc",
       {"[PalvoSDKDemo] OnButton_LevelSucc click"},
       {"LevelEnd(1,StageSucc)"}},
      {"OnButton_LevelFailed",
       {"[PalvoSDKDemo] OnButton_LevelFailed click"},
       {"LevelEnd(2,StageFail)"}},
      {"OnButton_LevelRetry",
       {"[PalvoSDKDemo] OnButton_LevelRetry click"},
       {"LevelEnd(3,StageRetry)"}},
      {"OnButton_LevelBack",
       {"[PalvoSDKDemo] OnButton_LevelBack click"},
       {"LevelEnd(S_1,StageBack)"}},
      {"OnButton_LogEventClick",
       {"[PalvoSDKDemo] OnButton_LogEventClick click"},
       {"onEvent(logEvent01)", "onEvent(logEvent02,key02,value02)",
        "onEvent(logEvent03,key03-1,value03-1,key03-2,value03-2)",
        "onEvent(logEvent04,DicKey04=DicKey04)"}},
      {"OnButton_GetConfigInt", {}, {}},
      {"OnButton_GetConfigStr", {}, {}},
      {"OnButton_GetConfigBool", {}, {}},
      {"OnButton_OpenPrivacyUrl",
       {"[PalvoSDKDemo] OnButton_OpenPrivacyUrl click"},
       {"OpenPolicyPop"}},
      {"OnButton_OpenUserTermBtn", {"[PalvoSDKDemo] OnButton_OpenUserTermBtn click"}, {}},
      {"OnButton_OpenMoreGame", {"[PalvoSDKDemo] OnButton_OpenMoreGame click"}, {}},
      {"OnButton_ReviewBtn", {"[PalvoSDKDemo] OnButton_ReviewBtn click"}, {"Review"}},
      {"OnButton_showPictureCross",
       {"[PalvoSDKDemo] OnButton_showPictureCross click"},
       {"showPictureCross"}},
      {"OnButton_removePictureCross",
       {"[PalvoSDKDemo] OnButton_removePictureCross click"},
       {"removePictureCross"}},
      {"OnButton_showMoreGameIcon",
       {"[PalvoSDKDemo] OnButton_showMoreGameIcon click"},
       {"showMoreGameIcon"}},
      {"OnButton_removeMoreGameIcon",
       {"[PalvoSDKDemo] OnButton_removeMoreGameIcon click"},
       {"removeMoreGameIcon"}},
      {"OnButton_SetGameFocusListener",
       {"[PalvoSDKDemo] OnButton_SetGameFocusListener click"},
       {"SetGameFocusListener"}},
      {"OnButton_OpenLocalPush", {"[PalvoSDKDemo] OpenLocalPush click"}, {}},
      {"OnButton_CommonCallback",
       {"[PalvoSDKDemo] Set commonCallback Click"},
       {"SetSDKCommonCallback"}},
      {"OnButton_GetChannel",
       {"[PalvoSDKDemo] getChannel click", "android back getchannel : ZX011",
        "channel : ZX011"},
       {"GetChannel", "GetChannel"}},
      {"OnShowNativeAd", {}, {"ShowNativeAd(norect,nocam,)"}},
  };
  // Opened before the answers are set, so start-up does not use up the channel answer or list the
  // product that the rows expect.
  PalvoSDKDemo& demo = Open();
  bridge->rewardReady = true;
  bridge->productList = {{"coins_100", "0.99"}};
  bridge->channelAnswers = {"ZX011"};
  StaticOtherConfig::IsDebugLog = false;  // the screen's lines do not depend on it
  // A handler added without a row makes the counts differ, and the test stops before pressing
  // anything.
  ASSERT_EQ(rows.size(), PalvoSDKDemo::Handlers().size());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.handler);
    // Both records are emptied before each press; otherwise start-up and earlier rows would show
    // up in this row's lists.
    capture.Clear();
    bridge->calls.clear();
    // Press returns false for a name it does not know, so a misspelt or renamed handler stops the
    // test here, with the row named by the trace.
    ASSERT_TRUE(demo.Press(row.handler));
    EXPECT_EQ(DemoLines(), row.lines);
    EXPECT_EQ(bridge->calls, row.calls);
  }
  EXPECT_FALSE(demo.Press("OnButton_NoSuchThing"));
}

// No screen is opened: the callbacks are called through the class alone, which is what lets them
// answer without a live instance.
TEST_F(DemoScreen, CallbacksWriteTheirLines) {
  struct Row {
    const char* name;
    // A std::function holds both a plain callback that takes no arguments and a lambda that
    // supplies them.
    std::function<void()> answer;
    Strings lines;
  };
  // The colon in the reward and switch lines is the full-width "：", not the ASCII one, and the
  // comparison is exact, so retyping it breaks the match.
  const std::vector<Row> rows = {
      {"init", PalvoSDKDemo::initCallback, {"[PalvoSDKDemo] init callback"}},
      {"click", PalvoSDKDemo::ClickRewardCallback, {"[PalvoSDKDemo] click reward callback"}},
      {"rewardTrue", [] { PalvoSDKDemo::RewardResult(true); },
       {"[PalvoSDKDemo] Reward result：True"}},
      {"rewardFalse", [] { PalvoSDKDemo::RewardResult(false); },
       {"[PalvoSDKDemo] Reward result：False"}},
      {"showFailed", PalvoSDKDemo::RvShowFailed, {"[PalvoSDKDemo] Reward ads show failed"}},
      {"switch", [] { PalvoSDKDemo::OnFunsSwitchCallback(FunctionType::Function_bing, true); },
       {"[PalvoSDKDemo]：FunctionType:Function_bingresult:True"}},
      {"organic", [] { PalvoSDKDemo::UserSourceCallback(true, "organic"); },
       {"usersourceTrueorganic", "is origin user"}},
      {"paid", [] { PalvoSDKDemo::UserSourceCallback(false, "facebook"); },
       {"usersourceFalsefacebook", "is not origin user"}},
      {"common",
       [] {
         // A known code is written by its name. The following row casts 12 to the enum and expects
         // the bare number, so an unknown code must still produce a line.
         PalvoSDKDemo::CommonCallback(CommonCallbackCode::FirebaseOnlineParamGet_Failed,
                                      "timeout");
       },
       {"common callback, code : FirebaseOnlineParamGet_Failed , msg : timeout"}},
      {"commonUnknownCode",
       [] { PalvoSDKDemo::CommonCallback(static_cast<CommonCallbackCode>(12), "x"); },
       {"common callback, code : 12 , msg : x"}},
      {"focusLost", [] { PalvoSDKDemo::GameFocusCallback(false); },
       {"[PalvoSDKDemo] OnButton_SetGameFocusListener false flg",
        "[PalvoSDKDemo] pause game callback"}},
      {"focusBack", [] { PalvoSDKDemo::GameFocusCallback(true); },
       {"[PalvoSDKDemo] OnButton_SetGameFocusListener true flg",
        "[PalvoSDKDemo] resume game callback"}},
      {"iv2", PalvoSDKDemo::IV2Callback, {"kinro [PalvoSDKDemo] IVCallback"}},
      {"iv", PalvoSDKDemo::IVCallback, {"kinro [PalvoSDKDemo] IVCallback 2"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    capture.Clear();
    row.answer();
    // The log is compared unfiltered here, so a line from a lower layer would also fail the row.
    EXPECT_EQ(capture.Messages(engine::LogLevel::Info), row.lines);
  }
}

// The callbacks handed to the SDK are the screen's own: answering through the registry
// writes the screen's lines.
TEST_F(DemoScreen, AnswersThroughTheRegistryReachTheScreen) {
  // Start-up fills the init, user-source and reward-click slots. The two presses after it fill the
  // reward and focus slots, and without them the handles dereferenced below would be null.
  PalvoSDKDemo& demo = Open();
  demo.Press("OnButton_ShowRewardAd");
  demo.Press("OnButton_SetGameFocusListener");
  // Drops the lines of start-up and of both presses, leaving only what the answers write.
  capture.Clear();
  (*PLVSDKCallback::mRewardCallback.Take())(true);
  (*PLVSDKCallback::mGameFocusCallback.Load())(false);
  (*PLVSDKCallback::mInitCallback.Take())();
  (*PLVSDKCallback::mPLVUserSourceCallback.Take())(true, "organic");
  (*PLVSDKCallback::mRewardClickCallback.Load())();
  // The lines follow the order of the answers; the focus and user-source answers write two lines
  // each.
  EXPECT_EQ(capture.Messages(engine::LogLevel::Info),
            (Strings{"[PalvoSDKDemo] Reward result：True",
                     "[PalvoSDKDemo] OnButton_SetGameFocusListener false flg",
                     "[PalvoSDKDemo] pause game callback", "[PalvoSDKDemo] init callback",
                     "usersourceTrueorganic", "is origin user",
                     "[PalvoSDKDemo] click reward callback"}));
}

// An answer that comes after the screen is gone still finds a valid callback.
TEST_F(DemoScreen, AnswersAfterTheScreenIsGoneAreHarmless) {
  PalvoSDKDemo& demo = Open();
  demo.Press("OnButton_ShowRewardAd");
  // From here demo refers to a destroyed object, so the rest of the test goes through the registry
  // only.
  engine::DestroyImmediate(&demo.gameObject());
  capture.Clear();
  (*PLVSDKCallback::mRewardCallback.Take())(false);
  // The reward slot was filled before the screen was destroyed and must still write its line, so a
  // callback registered here must not depend on the screen instance.
  EXPECT_EQ(capture.Messages(engine::LogLevel::Info),
            Strings{"[PalvoSDKDemo] Reward result：False"});
}

}  // namespace
}  // namespace Palvo
