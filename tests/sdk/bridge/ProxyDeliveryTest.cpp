// What each callback proxy does with an answer, called directly as the Java side would call
// it, with the main-thread queue driven by hand.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/proxy/AndroidBannerADPLVAdCallback.h"
#include "sdk/proxy/AndroidFunctionSwitchCalllback.h"
#include "sdk/proxy/AndroidInterADPLVAdCallback.h"
#include "sdk/proxy/AndroidPLVCommonCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllbackWithCampaignName.h"
#include "sdk/proxy/AndroidProxyCallback.h"
#include "sdk/proxy/AndroidRewardADPLVAdCallback.h"
#include "sdk/util/StaticOtherConfig.h"

namespace Palvo {
namespace {

// Opens a frame and runs the queued work on the calling thread. Tests call it by hand to choose
// the moment of delivery, which lets them check the state before and after a queued answer takes
// effect.
void RunFrame() {
  engine::MainThread::BeginFrame();
  engine::MainThread::RunPending();
}

// GoogleTest builds a new fixture for every test, so the captured log starts empty. The queue, the
// callback slots and the debug switch are static and carry over, which is why SetUp resets them.
class ProxyDelivery : public ::testing::Test {
 protected:
  void SetUp() override {
    RunFrame();  // nothing left over from an earlier test
    // Cleared after the drain, because a callback run by that frame could store a new one.
    PLVSDKCallback::ClearAll();
    StaticOtherConfig::IsDebugLog = true;
  }
  void TearDown() override {
    RunFrame();
    PLVSDKCallback::ClearAll();
  }
  engine::LogCapture log;
};

// Everything a queued answer does happens in a later frame, on the main thread.
TEST_F(ProxyDelivery, InitSuccessAndFailureBothReleaseTheInitCallbackOnce) {
  for (const char* method : {"onInitSuccess", "onInitFail"}) {
    SCOPED_TRACE(method);
    int calls = 0;
    PLVSDKCallback::SetInitCallback([&] { ++calls; });
    AndroidProxyCallback proxy;
    if (std::string(method) == "onInitSuccess") proxy.onInitSuccess();
    else proxy.onInitFail();
    // The proxy has only queued the answer so far; a count of 1 here would mean it ran inside the
    // proxy's call.
    EXPECT_EQ(calls, 0) << "ran before the frame";
    RunFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(PLVSDKCallback::mInitCallback.IsEmpty());
    proxy.onInitSuccess();  // a second answer finds the slot empty
    RunFrame();
    EXPECT_EQ(calls, 1);
  }
  // The success round logs this line twice, for the answer and its repeat, and the failure round
  // once for its repeat: 2 + 1 = 3. onInitFail is called in the second round alone.
  EXPECT_EQ(log.Count("onInitSuccess in AndroidProxyCallback"), 3);
  EXPECT_EQ(log.Count("onInitFail"), 1);
}

TEST_F(ProxyDelivery, PauseAndResumeReachTheFocusCallbackInOrderOnTheMainThread) {
  std::vector<bool> seen;
  std::vector<bool> onMain;
  PLVSDKCallback::SetGameFocusCallback([&](bool focused) {
    seen.push_back(focused);
    onMain.push_back(engine::MainThread::IsMainThread());
  });
  RunFrame();  // makes this thread the main thread
  AndroidProxyCallback proxy;
  // A second thread plays the Java side, so the onMain flags can tell a queued delivery from one
  // made on the calling thread.
  std::thread java([&] {
    proxy.onPause();
    proxy.onResume();
    proxy.pauseGame();
    proxy.resumeGame();
  });
  // Joining first guarantees that all four answers are queued, in call order, before the single
  // frame that delivers them.
  java.join();
  RunFrame();
  // Both pause calls arrive as false and both resume calls as true, so the two pairs give the same
  // sequence twice.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(onMain, (std::vector<bool>{true, true, true, true}));
  EXPECT_FALSE(PLVSDKCallback::mGameFocusCallback.IsEmpty()) << "the focus slot is kept";
  for (const char* line : {"onPause", "onResume", "pauseGame", "resumeGame"})
    EXPECT_EQ(log.Count(line), 1) << line;
}

TEST_F(ProxyDelivery, RewardResultCallsOnlyTheRewardCallbackWithItsFlag) {
  for (bool isReward : {true, false}) {
    std::vector<bool> rewards;
    int failures = 0;
    PLVSDKCallback::mRewardCallback.Store([&](bool granted) { rewards.push_back(granted); });
    PLVSDKCallback::mRewardShowFailedCallback.Store([&] { ++failures; });
    AndroidRewardADPLVAdCallback proxy;
    proxy.onReward("RV_GetBox", 7, isReward);
    RunFrame();
    // A one-element list checks two things at once: the callback ran exactly once, and it got the
    // flag passed to onReward.
    EXPECT_EQ(rewards, std::vector<bool>{isReward});
    EXPECT_EQ(failures, 0);
    // The request is over: its failure slot goes too, so a later onShowFail runs nothing.
    EXPECT_TRUE(PLVSDKCallback::mRewardCallback.IsEmpty());
    EXPECT_TRUE(PLVSDKCallback::mRewardShowFailedCallback.IsEmpty());
  }
  EXPECT_TRUE(log.Contains("onReward, msg : RV_GetBox , code : 7 , isReward : True"));
  EXPECT_TRUE(log.Contains("onReward, msg : RV_GetBox , code : 7 , isReward : False"));
}

TEST_F(ProxyDelivery, RewardShowFailureCallsOnlyTheFailureCallback) {
  int rewards = 0;
  int failures = 0;
  PLVSDKCallback::mRewardCallback.Store([&](bool) { ++rewards; });
  PLVSDKCallback::mRewardShowFailedCallback.Store([&] { ++failures; });
  AndroidRewardADPLVAdCallback proxy;
  proxy.onShowFail(58, "not ready");
  RunFrame();
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(PLVSDKCallback::mRewardShowFailedCallback.IsEmpty());
  // Either outcome ends the request, so the reward slot is emptied although its callback never
  // ran.
  EXPECT_TRUE(PLVSDKCallback::mRewardCallback.IsEmpty()) << "a later onReward runs nothing";
  EXPECT_TRUE(log.Contains("AndroidRewardADPLVAdCallback onShowFail, code : 58 , msg : not ready"));
}

TEST_F(ProxyDelivery, RewardClickCallsTheClickCallbackEveryTime) {
  int clicks = 0;
  PLVSDKCallback::SetRewardClickCallback([&] { ++clicks; });
  AndroidRewardADPLVAdCallback proxy;
  proxy.onClicked();
  proxy.onClicked();
  RunFrame();
  proxy.onClicked();
  RunFrame();
  // Two clicks queued for one frame are both delivered, not merged, and the third still finds the
  // callback in its slot: 2 + 1 = 3.
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(log.Count("AndroidRewardADPLVAdCallback onClicked"), 3);
}

TEST_F(ProxyDelivery, InterstitialCloseAndEveryShowFailureReleaseTheCallback) {
  struct Row {
    bool close;
    int code;
    const char* reason;
  };
  // The close row has no reason text. Among the failures, 58 and 59 have texts of their own, while
  // 57 and the arbitrary -3 share one, so an unfamiliar code still gets a reason and still
  // releases the callback.
  const Row rows[] = {
      {true, 0, nullptr},
      {false, 58, "iv show failed - AdIsNotReady"},
      {false, 59, "iv show failed - AdIsReadyCannotShow"},
      {false, 57, "iv show failed - AdShowFailReal"},
      {false, -3, "iv show failed - AdShowFailReal"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    // The message list is compared as a whole below, so lines from the previous row must go first.
    log.Clear();
    int calls = 0;
    PLVSDKCallback::mInterAdCallback.Store([&] { ++calls; });
    AndroidInterADPLVAdCallback proxy;
    if (row.close) proxy.onClosed();
    else proxy.onShowFail(row.code, "whatever");
    RunFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(PLVSDKCallback::mInterAdCallback.IsEmpty());
    if (row.reason) {
      EXPECT_EQ(log.Messages(engine::LogLevel::Info),
                (std::vector<std::string>{"onShowFail", row.reason}));
    } else {
      EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{"onClosed"});
    }
  }
}

TEST_F(ProxyDelivery, LogOnlyEventsLeaveEverySlotAlone) {
  // One counter serves all four callbacks, so a call to any of them breaks the final check for
  // zero.
  int calls = 0;
  PLVSDKCallback::mInterAdCallback.Store([&] { ++calls; });
  PLVSDKCallback::mRewardCallback.Store([&](bool) { ++calls; });
  PLVSDKCallback::mRewardShowFailedCallback.Store([&] { ++calls; });
  PLVSDKCallback::SetRewardClickCallback([&] { ++calls; });
  // The interstitial's onClosed and onShowFail are left out, as those two release its callback.
  // For the banner even onShowFail only logs.
  AndroidInterADPLVAdCallback inter;
  inter.onClicked();
  inter.onSkip();
  inter.onLoaded();
  inter.onLoadFail(3, "no fill");
  inter.onShow();
  AndroidRewardADPLVAdCallback reward;
  reward.onClosed();
  reward.onSkip();
  reward.onLoaded();
  reward.onLoadFail(3, "no fill");
  reward.onShow();
  AndroidBannerADPLVAdCallback banner;
  banner.onClosed();
  banner.onClicked();
  banner.onSkip();
  banner.onLoaded();
  banner.onLoadFail(4, "banner gone");
  banner.onShow();
  banner.onShowFail(58, "hidden");
  // Has to be read before RunFrame, which would empty the queue and hide a stray post.
  EXPECT_EQ(engine::MainThread::PendingCount(), 0u) << "log-only events post nothing";
  RunFrame();
  EXPECT_EQ(calls, 0);
  // In call order: five interstitial lines, five reward lines, seven banner lines. The
  // interstitial's onLoadFail prints its bare name, while the other two add code and message.
  const std::vector<std::string> expected = {
      "onClicked", "onSkip", "onLoaded", "onLoadFail", "onShow",
      "AndroidRewardADPLVAdCallback onClosed", "AndroidRewardADPLVAdCallback onSkip",
      "AndroidRewardADPLVAdCallback onLoaded",
      "AndroidRewardADPLVAdCallback onLoadFail, code : 3 , msg : no fill",
      "AndroidRewardADPLVAdCallback onShow",
      "onClosed", "onClicked", "onSkip", "onLoaded", "onLoadFail, code : 4 , msg : banner gone",
      "onShow", "onShowFail, code : 58 , msg : hidden"};
  EXPECT_EQ(log.Messages(engine::LogLevel::Info), expected);
}

TEST_F(ProxyDelivery, AnEmptySlotDropsTheAnswerAfterItsLine) {
  // One answer of each delivery style meets an empty slot: onReward is queued for the frame,
  // onResult is handled within the call. Both must still log their line and raise no error.
  AndroidRewardADPLVAdCallback reward;
  reward.onReward("x", 0, true);
  AndroidPLVUserSourceCalllback userSource;
  userSource.onResult(false, "facebook");
  RunFrame();
  EXPECT_TRUE(log.Contains("onReward, msg : x , code : 0 , isReward : True"));
  EXPECT_TRUE(log.Contains("PLVCallback onCall, isOrganic : False , userSource : facebook"));
  EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

// A callback that starts the next request of its kind keeps the callback that request stored.
TEST_F(ProxyDelivery, FollowUpRequestFromInsideACallbackKeepsItsCallback) {
  int first = 0;
  int second = 0;
  PLVSDKCallback::mRewardCallback.Store([&](bool) {
    ++first;
    // Stored while the first callback is still running. This survives only if the proxy empties
    // the slot before it calls the callback; emptying it afterwards would throw the new one away.
    PLVSDKCallback::mRewardCallback.Store([&](bool) { ++second; });
  });
  AndroidRewardADPLVAdCallback proxy;
  proxy.onReward("a", 0, true);
  RunFrame();
  proxy.onReward("b", 0, true);
  RunFrame();
  // The second answer goes to the replacement alone, so the first count stays at 1.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(ProxyDelivery, DirectAnswersRunAtOnceOnTheCallingThread) {
  // Makes the test thread the main thread, so that the thread started below is certainly a
  // different one.
  RunFrame();
  std::thread::id commonThread, sourceThread, campaignThread, switchThread;
  CommonCallbackCode code{};
  std::string message, source, campaign;
  PLVSDKCallback::SetPLVCommonCallback([&](CommonCallbackCode c, const std::string& m) {
    code = c;
    message = m;
    commonThread = std::this_thread::get_id();
  });
  PLVSDKCallback::SetPLVUserSourceCallback([&](bool, const std::string& s) {
    source = s;
    sourceThread = std::this_thread::get_id();
  });
  // The three-parameter lambda selects the overload with a campaign name. It fills a slot of its
  // own, so the callback set just before stays in place.
  PLVSDKCallback::SetPLVUserSourceCallback(
      [&](bool, const std::string&, const std::string& c) {
        campaign = c;
        campaignThread = std::this_thread::get_id();
      });
  std::vector<std::pair<FunctionType, bool>> switches;
  PLVSDKCallback::SetFunctionSwitchCalllback([&](FunctionType f, bool on) {
    switches.emplace_back(f, on);
    switchThread = std::this_thread::get_id();
  });

  std::thread::id javaThread;
  std::thread java([&] {
    javaThread = std::this_thread::get_id();
    AndroidPLVCommonCalllback().onCall(990001, "online ready");
    AndroidPLVUserSourceCalllback().onResult(true, "organic");
    AndroidPLVUserSourceCalllbackWithCampaignName().onResult(false, "facebook", "summer");
    AndroidFunctionSwitchCalllback functionSwitch;
    functionSwitch.onFunctionSwitchResult("Function_wangz", false);
    functionSwitch.onFunctionSwitchResult("Function_bing", true);
  });
  // The callbacks wrote the plain locals above on the other thread; the join makes those writes
  // visible here without a lock.
  java.join();
  // Checked with no frame run since the answers, so anything posted would still be counted.
  EXPECT_EQ(engine::MainThread::PendingCount(), 0u) << "direct answers post nothing";

  EXPECT_EQ(code, CommonCallbackCode::FirebaseOnlineParamGet_Succ);
  EXPECT_EQ(message, "online ready");
  EXPECT_EQ(source, "organic");
  EXPECT_EQ(campaign, "summer");
  const std::vector<std::pair<FunctionType, bool>> expected = {
      {FunctionType::Function_wangz, false}, {FunctionType::Function_bing, true}};
  EXPECT_EQ(switches, expected);
  // Each callback recorded the thread it ran on, and all four must match the thread that made the
  // calls.
  for (std::thread::id id : {commonThread, sourceThread, campaignThread, switchThread})
    EXPECT_EQ(id, javaThread);

  // One-shot: common and user-source slots are emptied; the switch slot stays.
  EXPECT_TRUE(PLVSDKCallback::mPLVCommonCallback.IsEmpty());
  EXPECT_TRUE(PLVSDKCallback::mPLVUserSourceCallback.IsEmpty());
  EXPECT_TRUE(PLVSDKCallback::mPLVUserSourceCallbackWithCampaignName.IsEmpty());
  EXPECT_FALSE(PLVSDKCallback::mFunctionSwitchCalllback.IsEmpty());

  EXPECT_TRUE(log.Contains("PLVCallback onCall, code : 990001 , msg : online ready"));
  EXPECT_TRUE(log.Contains("PLVCallback onCall, isOrganic : True , userSource : organic"));
  EXPECT_TRUE(log.Contains(
      "PLVCallback onCall, isOrganic : False , userSource : facebook , campaignName : summer"));
}

TEST_F(ProxyDelivery, FunctionKeysAreParsedCaseSensitively) {
  int calls = 0;
  PLVSDKCallback::SetFunctionSwitchCalllback([&](FunctionType, bool) { ++calls; });
  AndroidFunctionSwitchCalllback proxy;
  // Near misses: a lower-case first letter, a trailing space, an empty key and a number. None may
  // be taken for a function, so the callback is not called.
  for (const char* key : {"function_wangz", "Function_wangz ", "", "0"})
    proxy.onFunctionSwitchResult(key, true);
  EXPECT_EQ(calls, 0);
  // A valid key does get through, which proves that the zero above came from the keys and not from
  // a missing callback.
  proxy.onFunctionSwitchResult("Function_other3", true);
  EXPECT_EQ(calls, 1);
}

TEST_F(ProxyDelivery, AThrowingDirectCallbackIsLoggedNotPassedToJava) {
  PLVSDKCallback::SetPLVCommonCallback(
      [](CommonCallbackCode, const std::string&) { throw std::runtime_error("game bug"); });
  // The direct callback runs inside onCall, so its exception has to be caught there and must not
  // reach the Java caller.
  EXPECT_NO_THROW(AndroidPLVCommonCalllback().onCall(990002, "failed"));
  const std::vector<std::string> errors = log.Messages(engine::LogLevel::Error);
  // Fatal on purpose, because the next line reads the first element.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("game bug"), std::string::npos) << errors[0];
  // The slot is emptied even though the callback threw, so a later answer does not run it again.
  EXPECT_TRUE(PLVSDKCallback::mPLVCommonCallback.IsEmpty());
}

TEST_F(ProxyDelivery, DebugLinesFollowTheDebugSwitch) {
  StaticOtherConfig::IsDebugLog = false;
  int calls = 0;
  PLVSDKCallback::mInterAdCallback.Store([&] { ++calls; });
  // The proxy is a temporary that ends with this statement, before the frame runs, so the queued
  // delivery must not need it alive.
  AndroidInterADPLVAdCallback().onShowFail(58, "x");
  RunFrame();
  StaticOtherConfig::IsDebugLog = true;
  EXPECT_EQ(calls, 1) << "the switch gates lines, not deliveries";
  // Covers every level, not just Info: with the switch off, neither the proxy's call nor the
  // delivery wrote a line.
  EXPECT_TRUE(log.Entries().empty());
}

// Clearing the registry drops every stored callback: an interstitial answer, whether it arrives
// after the clear or was queued before it, runs nothing stored earlier.
TEST_F(ProxyDelivery, AfterClearAllAnInterstitialClosedAnswerRunsNoEarlierCallback) {
  for (const bool answerFirst : {false, true}) {
    SCOPED_TRACE(answerFirst ? "answer queued before the clear" : "answer after the clear");
    int calls = 0;
    PLVSDKCallback::mInterAdCallback.Store([&] { ++calls; });
    AndroidInterADPLVAdCallback proxy;
    // Here the answer is already queued when the registry is cleared. It still runs nothing,
    // because the callback is looked up in its slot when the frame runs, not when the answer is
    // posted.
    if (answerFirst) proxy.onClosed();
    PLVSDKCallback::ClearAll();
    if (!answerFirst) proxy.onClosed();
    RunFrame();
    EXPECT_EQ(calls, 0);
  }
  EXPECT_EQ(log.Count("onClosed"), 2);  // both answers did arrive
}

}  // namespace
}  // namespace Palvo
