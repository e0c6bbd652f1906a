// The Android bridge and its proxies against the reference SDK in a real JVM: what reaches
// Java, and how Java's answers come back to the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BridgeJvm.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/ui/RectTransform.h"
#include "sdk/bridge/PLVNativeInterfaceAndroid.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/proxy/AndroidFunctionSwitchCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllbackWithCampaignName.h"
#include "sdk/util/StaticOtherConfig.h"

namespace Palvo {
namespace {

using bridgetest::AwaitJavaIdle;
using bridgetest::Configure;
using bridgetest::PumpFramesUntil;
using bridgetest::RecordedCalls;
using bridgetest::RunFrame;

// Checks both directions of the bridge: a test scripts the SDK's answers with Configure, calls the
// bridge, then compares the recorded Java calls and what the callbacks received. The callback
// slots are static and shared by the whole process, so they are emptied before and after each
// test. Some answers wait for a frame on the main thread while others run directly on the Java
// thread, and each test has to wait in the way that suits its answer.
class BridgeEndToEnd : public bridgetest::BridgeJvmTest {
 protected:
  void SetUp() override {
    BridgeJvmTest::SetUp();
    StaticOtherConfig::IsDebugLog = true;
    // Runs work still queued from earlier before the slots are cleared and the script is reset, so
    // it cannot reach callbacks that the coming test stores.
    RunFrame();
    PLVSDKCallback::ClearAll();
    bridgetest::ResetScript();
    bridge = std::make_unique<PLVNativeInterfaceAndroid>();
  }
  void TearDown() override {
    // Java has to be idle before the slots are cleared, otherwise a late answer could land in the
    // next test. The check is not fatal, so the cleanup below still runs after a timeout.
    EXPECT_TRUE(AwaitJavaIdle());
    RunFrame();
    PLVSDKCallback::ClearAll();
    BridgeJvmTest::TearDown();
  }

  // Init, then its answer: the advertisement proxies are in Java's hands afterwards.
  void InitAndSettle() {
    // The init callback holds a reference to this local, so the helper must not return normally
    // before the answer has arrived.
    bool done = false;
    bridge->Init([&] { done = true; });
    ASSERT_TRUE(PumpFramesUntil([&] { return done; }));
    ASSERT_TRUE(AwaitJavaIdle());
    RunFrame();
    // Drops the calls Init itself made, so a later RecordedCalls comparison sees only what the
    // test did. "()V" is the JNI signature for no arguments and no result.
    bridgetest::ScriptedSdk().CallStaticVoid("clear", "()V");
  }

  // Waits for Java's answers and runs every frame they queued.
  void Settle() {
    // The order matters: an answer posted after the frame had run would stay queued, so Java has
    // to finish first.
    ASSERT_TRUE(AwaitJavaIdle());
    RunFrame();
  }

  // Made anew for each test, but the Java object behind it is one per process. Script settings and
  // recorded calls therefore need their own reset.
  std::unique_ptr<PLVNativeInterfaceAndroid> bridge;
};

// Keeps the init progress lines in the order they were logged. Searching with rfind from position
// 0 can match only at the start of a line, so text that merely contains the prefix is left out.
std::vector<std::string> InitLines(const engine::LogCapture& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log.Messages(engine::LogLevel::Info))
    if (line.rfind("init -----", 0) == 0) lines.push_back(line);
  return lines;
}

TEST_F(BridgeEndToEnd, InitHandsOverTheProxiesThenStartsTheSdk) {
  engine::LogCapture log;
  int inits = 0;
  bool onMain = false;
  bridge->Init([&] {
    ++inits;
    onMain = engine::MainThread::IsMainThread();
  });
  // Compared as a whole list, so a missing, repeated or reordered step fails. No frame has been
  // run yet, which shows that Init logs all its steps and makes all its Java calls before it
  // returns.
  const std::vector<std::string> expectedLines = {
      "init ----- 00",           "init ----- 01",           "init ----- 01 ------- a",
      "init ----- 01 ------- b", "init ----- 01 ------- c", "init ----- 01 ------- d",
      "init ----- 02"};
  EXPECT_EQ(InitLines(log), expectedLines);
  // A recorded call is the Java method name with its arguments, and a proxy appears as an
  // interface name. The four callbacks have to be handed over before init, so that they are in
  // place when the SDK starts to answer.
  const std::vector<std::string> expectedCalls = {
      "setKinroSDKVersion(KinroSDK,3.0.1)",          "setBannerAdCallback(IPLVAdCallback)",
      "setInterstitalAdCallback(IPLVAdCallback)",    "setRewardAdCallback(IPLVRewardADCallback)",
      "setPlvCallback(PLVCalllback)",                "init(IPLVProxyCallback)"};
  EXPECT_EQ(RecordedCalls(), expectedCalls);

  ASSERT_TRUE(PumpFramesUntil([&] { return inits > 0; }));
  // The wait above ends at the first answer. Settling afterwards gives a wrong second one time to
  // arrive, so the count of exactly 1 means something.
  Settle();
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(onMain);
  // The init slot is used once: delivering the answer also empties it.
  EXPECT_TRUE(PLVSDKCallback::mInitCallback.IsEmpty());
  EXPECT_TRUE(log.Contains("onInitSuccess in AndroidProxyCallback"));
}

TEST_F(BridgeEndToEnd, InitFailureAlsoReleasesTheInitCallbackOnce) {
  Configure("init", "fail");
  engine::LogCapture log;
  int inits = 0;
  bridge->Init([&] { ++inits; });
  ASSERT_TRUE(PumpFramesUntil([&] { return inits > 0; }));
  Settle();
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(log.Contains("onInitFail"));
  // Without this check the test could pass through the success path, because the callback itself
  // takes no result and looks the same either way.
  EXPECT_FALSE(log.Contains("onInitSuccess in AndroidProxyCallback"));
}

TEST_F(BridgeEndToEnd, CommonCallbackAfterInitRunsOnTheJavaThread) {
  // These flags are atomic because the callback writes them on a Java thread while the test reads
  // them on the main thread.
  std::atomic<bool> called{false};
  std::atomic<bool> onMain{true};
  std::string message;
  PLVSDKCallback::SetPLVCommonCallback([&](CommonCallbackCode code, const std::string& msg) {
    EXPECT_EQ(code, CommonCallbackCode::FirebaseOnlineParamGet_Succ);
    message = msg;
    onMain = engine::MainThread::IsMainThread();
    // Set last on purpose: the plain string is written before this atomic store, and the test
    // reads the flag before it reads the string.
    called = true;
  });
  // The callback is stored before this call because its answer arrives in the course of
  // initialisation.
  InitAndSettle();
  EXPECT_TRUE(called);
  EXPECT_FALSE(onMain);
  EXPECT_EQ(message, "online parameters ready");
  EXPECT_TRUE(PLVSDKCallback::mPLVCommonCallback.IsEmpty());
}

TEST_F(BridgeEndToEnd, RewardedAdvertisement) {
  struct Row {
    const char* name;
    const char* setting;
    const char* value;
    std::vector<bool> rewards;
    int failures;
  };
  // Each row changes one setting on top of the defaults restored in the loop. In the last row
  // "reward" stays "true", yet the failed show must give no reward answer at all and exactly one
  // failure.
  const Row rows[] = {
      {"granted", "reward", "true", {true}, 0},
      {"refused", "reward", "false", {false}, 0},
      {"fails to show", "rewardShowFail", "58", {}, 1},
  };
  InitAndSettle();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bridgetest::ScriptedSdk().CallStaticVoid("clear", "()V");
    // Settings outlast a row, so both go back to their defaults before the row's own value is
    // applied. An empty "rewardShowFail" means that the show succeeds.
    Configure("reward", "true");
    Configure("rewardShowFail", "");
    Configure(row.setting, row.value);
    std::vector<bool> rewards;
    std::vector<bool> onMain;
    int failures = 0;
    // Both slots are filled for every row, so the checks below can tell that the outcome which did
    // not happen was released too.
    PLVSDKCallback::mRewardCallback.Store([&](bool granted) {
      rewards.push_back(granted);
      onMain.push_back(engine::MainThread::IsMainThread());
    });
    PLVSDKCallback::mRewardShowFailedCallback.Store([&] { ++failures; });
    bridge->showRewardAd("RV_GetBox", -1);
    // Either outcome ends the wait, since a failing row never adds a reward.
    ASSERT_TRUE(PumpFramesUntil([&] { return !rewards.empty() || failures > 0; }));
    Settle();
    EXPECT_EQ(rewards, row.rewards);
    EXPECT_EQ(failures, row.failures);
    // The failing row collects no entries here, so the thread check applies to the two rows that
    // answer with a reward.
    EXPECT_TRUE(std::all_of(onMain.begin(), onMain.end(), [](bool b) { return b; }));
    // The request has ended: both of its slots are empty, whichever answered.
    EXPECT_TRUE(PLVSDKCallback::mRewardCallback.IsEmpty());
    EXPECT_TRUE(PLVSDKCallback::mRewardShowFailedCallback.IsEmpty());
    EXPECT_EQ(RecordedCalls(), std::vector<std::string>{"showRewardAd(RV_GetBox,-1)"});
  }
}

TEST_F(BridgeEndToEnd, InterstitialClosingAndFailingBothReleaseItsCallback) {
  struct Row {
    const char* failCode;
    bool failureLine;
  };
  // One slot serves both endings, so the count is 1 in each row and only the log tells them apart:
  // an empty code must log "onClosed", and "58" must log the failure line instead.
  const Row rows[] = {{"", false}, {"58", true}};
  InitAndSettle();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.failCode);
    Configure("interShowFail", row.failCode);
    engine::LogCapture log;
    int calls = 0;
    PLVSDKCallback::mInterAdCallback.Store([&] { ++calls; });
    bridge->showInterstitialAd("IV_Fail", IVADType::IV1);
    ASSERT_TRUE(PumpFramesUntil([&] { return calls > 0; }));
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Contains("iv show failed - AdIsNotReady"), row.failureLine);
    EXPECT_EQ(log.Contains("onClosed"), !row.failureLine);
  }
}

TEST_F(BridgeEndToEnd, PauseThenResumeReachTheGameInOrderOnTheMainThread) {
  std::vector<bool> focus;
  std::vector<bool> onMain;
  // Unlike the advertisement slots, the listener stays registered after an answer: the same one
  // receives false for the pause and then true for the resume.
  bridge->SetGameFocusListener([&](bool focused) {
    focus.push_back(focused);
    onMain.push_back(engine::MainThread::IsMainThread());
  });
  InitAndSettle();
  bridgetest::ScriptedSdk().CallStaticVoid("pause", "()V");
  bridgetest::ScriptedSdk().CallStaticVoid("resume", "()V");
  // Waits for both events, because stopping at the first would leave the order unchecked.
  ASSERT_TRUE(PumpFramesUntil([&] { return focus.size() >= 2; }));
  Settle();
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

TEST_F(BridgeEndToEnd, FunctionSwitchAnsweredForEachRequestedKey) {
  // Only this key is scripted. Function_wangz is left alone and must come back as false, which
  // shows that each answer belongs to its own key.
  Configure("switch.Function_bing", "true");
  std::mutex mutex;
  std::vector<std::pair<FunctionType, bool>> results;
  std::atomic<int> onMain{0};
  PLVSDKCallback::SetFunctionSwitchCalllback([&](FunctionType function, bool on) {
    // Answers come in on a Java thread, so the list is locked here and again where the test reads
    // it.
    std::lock_guard lock(mutex);
    results.emplace_back(function, on);
    if (engine::MainThread::IsMainThread()) ++onMain;
  });
  bridge->SetFunctionSwitchCalllback({FunctionType::Function_wangz, FunctionType::Function_bing},
                                     std::make_shared<AndroidFunctionSwitchCalllback>());
  // No frame is run here: these answers do not pass through the main thread's queue, so waiting
  // for Java is enough.
  ASSERT_TRUE(AwaitJavaIdle());
  std::lock_guard lock(mutex);
  const std::vector<std::pair<FunctionType, bool>> expected = {
      {FunctionType::Function_wangz, false}, {FunctionType::Function_bing, true}};
  EXPECT_EQ(results, expected);
  EXPECT_EQ(onMain, 0) << "switch answers run on the Java thread";
  // Both keys travel in a single call, joined by "@" in the order requested, although each is
  // answered separately.
  EXPECT_EQ(RecordedCalls(), std::vector<std::string>{
                                 "setGameSwitchListener(Function_wangz@Function_bing,"
                                 "GameFunctionSwitchCallback)"});
}

TEST_F(BridgeEndToEnd, UserSourceAnswersReachTheirOwnSlots) {
  // The fields are the organic flag, the source and the campaign. With "false,facebook,summer" the
  // first callback builds "paid facebook" and the second "facebook/summer".
  Configure("userSource", "false,facebook,summer");
  std::string plain, withCampaign;
  // The number of lambda parameters picks the overload: two fill the plain slot, three the one
  // with the campaign name.
  PLVSDKCallback::SetPLVUserSourceCallback(
      [&](bool organic, const std::string& source) {
        plain = (organic ? "organic " : "paid ") + source;
      });
  PLVSDKCallback::SetPLVUserSourceCallback(
      [&](bool, const std::string& source, const std::string& campaign) {
        withCampaign = source + "/" + campaign;
      });
  bridge->SetUserSourceCallback(std::make_shared<AndroidPLVUserSourceCalllback>());
  bridge->SetUserSourceCallback(std::make_shared<AndroidPLVUserSourceCalllbackWithCampaignName>());
  ASSERT_TRUE(AwaitJavaIdle());
  EXPECT_EQ(plain, "paid facebook");
  EXPECT_EQ(withCampaign, "facebook/summer");
  EXPECT_EQ(RecordedCalls(), (std::vector<std::string>{"getUserSource(UserSourceCallback)",
                                                       "getUserSource(UserSourceCallbackWithType)"}));
}

TEST_F(BridgeEndToEnd, ChannelTextComesBackExactly) {
  // Letter case has to survive, and so does an empty name. The last character of the accented text
  // lies outside the BMP: it takes four bytes in UTF-8 but a surrogate pair in Java, so a
  // conversion through JNI's modified UTF-8 would change its bytes.
  for (const char* channel : {"default", "GooglePlay", "googleplay", "w\xC3\xB6rld \xF0\x9F\x98\x80", ""}) {
    Configure("channel", channel);
    EXPECT_EQ(bridge->GetChannel(), channel);
  }
}

// Each operation against the Java call it must make, as the reference SDK recorded it.
TEST_F(BridgeEndToEnd, JavaMethodNamesAndArguments) {
  struct Row {
    const char* what;
    std::function<void(PLVNativeInterfaceAndroid&)> call;
    // A list, because one row may make several calls in a fixed order or none at all.
    std::vector<std::string> expected;
  };
  using B = PLVNativeInterfaceAndroid;
  // Some rows pin down conversions that the names do not reveal. shake folds two arguments into
  // one number, so (1, 1.0) gives 40 and (1, 0.5) gives 30. iv8 is sent as 7, dialogTips drops its
  // content text and shares its Java method with toast, and map entries arrive sorted by key.
  const std::vector<Row> rows = {
      {"banner top", [](B& b) { b.showBannerAd(PLVBannerAlign::BannerCenterTopAlign); }, {"showBannerAd(1)"}},
      {"banner bottom", [](B& b) { b.showBannerAd(PLVBannerAlign::BannerCenterBottomAlign); }, {"showBannerAd(2)"}},
      {"shake 1 1.0", [](B& b) { b.shake(1, 1.0f); }, {"shake(40)"}},
      {"shake 0 0.2", [](B& b) { b.shake(0, 0.2f); }, {"shake(2)"}},
      {"shake 1 0.5", [](B& b) { b.shake(1, 0.5f); }, {"shake(30)"}},
      {"shake 2 0.3", [](B& b) { b.shake(2, 0.3f); }, {"shake(89)"}},
      {"two function keys",
       [](B& b) {
         b.SetFunctionSwitchCalllback({FunctionType::Function_wangz, FunctionType::Function_bing},
                                      std::make_shared<AndroidFunctionSwitchCalllback>());
       },
       {"setGameSwitchListener(Function_wangz@Function_bing,GameFunctionSwitchCallback)"}},
      {"one function key",
       [](B& b) {
         b.SetFunctionSwitchCalllback({FunctionType::Function_IA},
                                      std::make_shared<AndroidFunctionSwitchCalllback>());
       },
       {"setGameSwitchListener(Function_IA,GameFunctionSwitchCallback)"}},
      {"toast", [](B& b) { b.toast("Saved!"); }, {"dialogTips(Saved!)"}},
      {"text outside the BMP",
       [](B& b) { b.toast("w\xC3\xB6rld \xF0\x9F\x98\x80"); }, {"dialogTips(w\xC3\xB6rld \xF0\x9F\x98\x80)"}},
      {"dialog tips", [](B& b) { b.dialogTips("Title", "Content"); }, {"dialogTips(Title)"}},
      {"version", [](B& b) { b.SetKinroSDKVersion("3.0.1"); }, {"setKinroSDKVersion(KinroSDK,3.0.1)"}},
      {"interstitial at a position",
       [](B& b) { b.showInterstitialAd("IV_Fail", IVADType::iv8); }, {"showInterstitialAd(IV_Fail,7)"}},
      {"interstitial", [](B& b) { b.showInterstitialAd(); }, {"showInterstitialAd()"}},
      {"rewarded", [](B& b) { b.showRewardAd("RV_GetBox", -1); }, {"showRewardAd(RV_GetBox,-1)"}},
      {"rewarded with event",
       [](B& b) { b.showRewardAd("RV_GetTips", 2, {{"k", "v"}}); }, {"showRewardAd(RV_GetTips,2,{k=v})"}},
      {"video", [](B& b) { b.showVideoAd("RV_Get_Skip", 1); }, {"showVideoAd(RV_Get_Skip,1)"}},
      {"sdk toast", [](B& b) { b.SetShowSDKToast(true); }, {"setShowSDKRewardTips(true)"}},
      {"log switch", [](B& b) { b.SetLogEnable(false); }, {"setEnableLog(false)"}},
      {"level start", [](B& b) { b.LevelStart("4"); }, {"levelStart(4)"}},
      {"level end", [](B& b) { b.LevelEnd("3", StageResult::StageFail); }, {"levelEnd(3,1)"}},
      {"tracking", [](B& b) { b.LogTrackingEvent(TrackingEventType::FirstOperateGame); }, {"LogTrackingEvent(2)"}},
      {"event", [](B& b) { b.onEvent("start"); }, {"onEvent(start)"}},
      {"event with pair",
       [](B& b) { b.onEvent("ad_button_show", "ad_position", "RV_GetBox"); },
       {"onEvent(ad_button_show,ad_position,RV_GetBox)"}},
      {"event with two pairs", [](B& b) { b.onEvent("e", "k1", "v1", "k2", "v2"); }, {"onEvent(e,k1,v1,k2,v2)"}},
      {"event with map",
       [](B& b) { b.onEvent("e", {{"b", "2"}, {"a", "1"}}); }, {"onEvent(e,{a=1, b=2})"}},
      {"event with empty map", [](B& b) { b.onEvent("e", PLVNativeInterface::StringMap{}); }, {"onEvent(e,{})"}},
      {"notification",
       [](B& b) { b.RegistNotification("n1", "Come back", "2024-03-05 10:00", 3, "Arena", "Daily"); },
       {"registNotification(n1,Come back,2024-03-05 10:00,3,Arena,Daily)"}},
      {"remove notification", [](B& b) { b.RemoveNotification("n1"); }, {"removeNotification(n1)"}},
      {"remove notifications", [](B& b) { b.RemoveAllNotifications(); }, {"removeAllNotifications()"}},
      {"share", [](B& b) { b.ShareTxt("Play with me"); }, {"localShareTxt(Play with me)"}},
      {"browser", [](B& b) { b.openUrlBrowser("https://example.org/a?b=c"); }, {"openUrlBrowser(https://example.org/a?b=c)"}},
      {"web view", [](B& b) { b.openWebUrl("https://example.org"); }, {"openWebUrl(https://example.org)"}},
      {"pages",
       [](B& b) {
         // Several Java names differ from the C++ ones: OpenUserTermURL becomes openAgreement and
         // OpenPolicyPop becomes openPrivacyDialog. Matching them by name alone would break the
         // call.
         b.Review();
         b.OpenPrivacyURL();
         b.OpenUserTermURL();
         b.OpenPolicyPop();
         b.OpenMoreGame();
       },
       {"review()", "openPrivacy()", "openAgreement()", "openPrivacyDialog()", "moreGames()"}},
      {"no-argument calls",
       [](B& b) {
         // Most of these differ from Java at most in the first letter's case, but RemoveNativeAd
         // calls hideNative.
         b.PurchasedRemoveAds();
         b.RemoveNativeAd();
         b.hideBannerAd();
         b.loadInterstitialAD();
         b.loadRewardAD();
         b.loadVideoAD();
         b.cancelShake();
         b.pushMsg();
         b.removePictureCross();
         b.removeMoreGameIcon();
       },
       {"purchasedRemoveAds()", "hideNative()", "hideBannerAd()", "loadInterstitialAD()",
        "loadRewardAD()", "loadVideoAD()", "cancelShake()", "pushMsg()", "removePictureCross()",
        "removeMoreGameIcon()"}},
      {"answered locally",
       [](B& b) {
         // These operations must not reach Java, so the expected list is empty and the results are
         // checked inside the lambda.
         EXPECT_FALSE(b.IsDebugMode());
         EXPECT_TRUE(b.GetIAPProductList().empty());
         b.SetSegment(SegmentType::T1);
         b.RegistAPNS();
       },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // All rows share one bridge and one recording, so the calls of the previous row have to go
    // first.
    bridgetest::ScriptedSdk().CallStaticVoid("clear", "()V");
    row.call(*bridge);
    EXPECT_EQ(RecordedCalls(), row.expected);
  }
}

TEST_F(BridgeEndToEnd, NativeAdvertisementIsPlacedByItsScreenRectangle) {
  engine::Engine::Reset();
  engine::Device::SetScreenSize(1000, 1000);
  // An overlay rectangle whose top-left corner is at (100, 900) and bottom-right at (500, 700).
  engine::GameObject* slot = engine::GameObject::Create("NativeAdSlot");
  engine::RectTransform& rect = engine::RequireRectTransform(*slot);
  // With the pivot at zero, the position set below is the rectangle's bottom-left corner.
  rect.SetPivot({0, 0});
  rect.SetSizeDelta({400, 200});
  slot->transform().SetPosition({100, 700, 0});
  bridge->ShowNativeAd(&rect, nullptr, "Native_Stage_Success");
  // Java measures y downwards from the top of the screen. The top edge is at 700 + 200 = 900, so y
  // becomes 1000 - 900 = 100, while x, width and height pass through unchanged.
  EXPECT_EQ(RecordedCalls(),
            std::vector<std::string>{"showNative(Native_Stage_Success,100.0,100.0,400.0,200.0)"});

  engine::LogCapture log;
  bridge->ShowNativeAd(nullptr, nullptr, "Native_Stage_Fail");
  // The recording was not cleared, so the one entry is still the call made above.
  EXPECT_EQ(RecordedCalls().size(), 1u) << "nothing to place: no call";
  EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
  // Removes the slot object and the screen size override, which would otherwise carry over into
  // later tests.
  engine::Engine::Reset();
  engine::Device::ResetOverrides();
}

TEST_F(BridgeEndToEnd, GettersReturnJavasAnswersAndLogTheirDefaults) {
  Configure("online.UserGroup", "5");
  Configure("online.Title", "Arena \xE2\x98\x85");
  // Only the rewarded advertisement is scripted as not ready. The other kinds are left unscripted
  // and must report ready, so a getter that asked for the wrong kind would show up.
  Configure("ready.reward", "false");
  engine::LogCapture log;
  EXPECT_EQ(bridge->GetConfigInt("UserGroup", 0), 5);
  // An unknown key gives back the caller's default. The bool getter is tried with both values, so
  // a fixed result cannot pass.
  EXPECT_EQ(bridge->GetConfigInt("Missing", -7), -7);
  EXPECT_EQ(bridge->GetConfigString("Title", ""), "Arena \xE2\x98\x85");
  EXPECT_EQ(bridge->GetConfigString("Missing", "fallback"), "fallback");
  EXPECT_TRUE(bridge->GetConfigBool("Missing", true));
  EXPECT_FALSE(bridge->GetConfigBool("Missing", false));
  EXPECT_FALSE(bridge->isRewardAdReady());
  EXPECT_TRUE(bridge->isInterstitialAdReady());
  EXPECT_TRUE(bridge->isBannerAdReady());
  EXPECT_TRUE(bridge->isVideoAdReady());
  EXPECT_TRUE(bridge->IsReadyNativeAd());
  // The line logs the default passed in, not the answer: it shows 0 although the call returned 5.
  // Bool defaults are written as "True" and "False" with a capital letter.
  EXPECT_TRUE(log.Contains("int _key : UserGroup , _default : 0"));
  EXPECT_TRUE(log.Contains("int _key : Missing , _default : -7"));
  EXPECT_TRUE(log.Contains("string _key : Missing , _default : fallback"));
  EXPECT_TRUE(log.Contains("bool _key : Missing , _default : True"));
  EXPECT_TRUE(log.Contains("bool _key : Missing , _default : False"));
  // A missing key is a normal answer and must not be logged as an error.
  EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace Palvo
