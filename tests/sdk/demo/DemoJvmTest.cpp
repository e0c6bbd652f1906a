// The demo screen end to end: the real bridge, the SDK's Java side (the scripted reference
// SDK) answering on its own threads, and the answers reaching the screen on the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/java/JObject.h"
#include "engine/java/JavaVM.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/demo/SdkDemoSession.h"
#include "sdk/manager/PLVSDKManager.h"
#include "tests/sdk/facade/TempPrefs.h"

namespace Palvo {
namespace {

using Strings = std::vector<std::string>;

// One VM for the whole binary (a process can start only one); the jar comes from ARENA_JAR.
class JvmEnvironment : public ::testing::Environment {
 public:
  // A fatal failure here keeps GoogleTest from running the tests, none of which could work without
  // a VM.
  void SetUp() override {
    const engine::JavaVMStartResult started = engine::JavaVM::Start();
    ASSERT_TRUE(started.ok) << started.error;
  }
  void TearDown() override { EXPECT_TRUE(engine::JavaVM::Shutdown()); }
};

// Registered during static initialisation, before the tests are run. GoogleTest takes ownership of
// the environment, so it must not be deleted here; the variable exists only to make the call
// happen.
[[maybe_unused]] auto* const g_jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

class DemoOverJava : public ::testing::Test {
 protected:
  // Clears the engine, the manager instance and the callbacks, which are shared by the whole
  // process. RewardResultFollowsTheScript also calls this by hand between its rows.
  void SetUp() override {
    engine::Engine::Reset();
    PLVSDKManager::ResetInstance();
    PLVSDKCallback::ClearAll();
  }
  void TearDown() override {
    engine::Engine::Reset();
    PLVSDKManager::ResetInstance();
    PLVSDKCallback::ClearAll();
  }

  /// A fresh reference SDK script with `settings`, then the screen opened on it.
  SdkDemoSession OpenWith(Strings settings) {
    // The script lives in the one shared VM, so settings of an earlier test would last without
    // this reset. It must come before the session is built with the new settings.
    ResetScript();
    SdkDemoOptions options;
    options.javaSettings = std::move(settings);
    SdkDemoSession session(options);
    // Non-fatal checks, because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(session.javaAvailable()) << session.javaError();
    EXPECT_TRUE(session.Open());
    return session;
  }

  static void ResetScript() {
    engine::JClass::Find("com.palvo.plv.ScriptedSdk").CallStaticVoid("reset", "()V");
  }
  // The argument is the name of a static Java method without parameters, such as "pause". It
  // raises an event that no button press asked for.
  static void Fire(const char* what) {
    engine::JClass::Find("com.palvo.plv.ScriptedSdk").CallStaticVoid(what, "()V");
  }

  // Position among the info lines, used to compare order. A line that is not found gives the
  // number of lines, which is greater than any real index.
  std::size_t IndexOf(const std::string& line) const {
    const auto lines = capture.Messages(engine::LogLevel::Info);
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
  }
  bool Has(const std::string& line) const { return capture.Contains(line); }
  // Keeps only lines that begin with the demo tag, so output such as "channel : XM006" is left
  // out.
  Strings DemoLines() const {
    Strings lines;
    for (const auto& line : capture.Messages(engine::LogLevel::Info))
      if (line.rfind("[PalvoSDKDemo]", 0) == 0) lines.push_back(line);
    return lines;
  }

  testing::TempPrefs prefs;
  // Collects lines for the whole test, including those from opening the screen, until Clear is
  // called.
  engine::LogCapture capture;
};

TEST_F(DemoOverJava, StartUpAnswersArriveAfterTheUserSourceRegistration) {
  // Only Function_bing is switched on; Function_wangz is left unset and must be reported as False
  // below.
  SdkDemoSession session = OpenWith({"userSource=true,organic", "switch.Function_bing=true"});
  EXPECT_LT(IndexOf("[PalvoSDKDemo] Set UserSource Click, call before init"),
            IndexOf("[PalvoSDKDemo] SetLogEnable btn click"));
  EXPECT_EQ(capture.Count("[PalvoSDKDemo] init callback"), 1u);
  EXPECT_TRUE(Has("usersourceTrueorganic"));
  EXPECT_TRUE(Has("is origin user"));
  EXPECT_TRUE(Has("[PalvoSDKDemo]：FunctionType:Function_wangzresult:False"));
  EXPECT_TRUE(Has("[PalvoSDKDemo]：FunctionType:Function_bingresult:True"));
  EXPECT_EQ(PLVSDKManager::Instance().mLoginCount(), 1);
}

TEST_F(DemoOverJava, RewardResultFollowsTheScript) {
  struct Row {
    const char* reward;
    const char* line;
  };
  const Row rows[] = {{"true", "[PalvoSDKDemo] Reward result：True"},
                      {"false", "[PalvoSDKDemo] Reward result：False"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reward);
    // Every row needs the state of a new test. The session of the previous row is already
    // destroyed, as it is local to the loop body, and the log is cleared so that the counts belong
    // to this row.
    SetUp();
    capture.Clear();
    SdkDemoSession session = OpenWith({std::string("reward=") + row.reward});
    ASSERT_TRUE(session.Press("OnButton_ShowRewardAd"));
    // Read directly after Press, so the answer from the Java thread must have been delivered by
    // the time Press returns.
    EXPECT_EQ(capture.Count(row.line), 1u);
    EXPECT_FALSE(Has("[PalvoSDKDemo] Reward ads show failed"));
  }
}

TEST_F(DemoOverJava, RewardThatCannotShowReportsTheFailure) {
  SdkDemoSession session = OpenWith({"rewardShowFail=58"});
  // Press still succeeds when the ad cannot be shown; the failure is visible only in the log line.
  ASSERT_TRUE(session.Press("OnButton_ShowRewardAd"));
  EXPECT_EQ(capture.Count("[PalvoSDKDemo] Reward ads show failed"), 1u);
}

// A banner's answer comes later from a Java thread: each press waits for it, and when the SDK
// is slower than the press's time, the wait says so and the late answer names its press.
TEST_F(DemoOverJava, BannerPressesWaitForTheirAnswer) {
  {
    SdkDemoSession session = OpenWith({"delayMs=40"});
    ASSERT_TRUE(session.Press("OnButton_ShowBanner"));
    EXPECT_EQ(capture.Count("[PalvoSDKDemo] banner onShow"), 1u);
    ASSERT_TRUE(session.Press("OnButton_HideBanner"));
    EXPECT_EQ(capture.Count("[PalvoSDKDemo] banner onClosed"), 1u);
  }
  SetUp();
  capture.Clear();
  SdkDemoOptions options;
  options.javaSettings = {"delayMs=400"};
  options.answerTimeoutMs = 100;
  ResetScript();
  SdkDemoSession slow(options);
  ASSERT_TRUE(slow.Open());
  ASSERT_TRUE(slow.Press("OnButton_ShowBanner"));
  EXPECT_EQ(capture.CountContaining("no answer to OnButton_ShowBanner (banner) within 100 ms"), 1u);
  // The answer is logged on the Java thread that gives it, some 300 ms from now.
  const std::string late = "late answer to OnButton_ShowBanner: [PalvoSDKDemo] banner onShow";
  for (int i = 0; i < 300 && !capture.Contains(late); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(capture.Count(late), 1u);
}

TEST_F(DemoOverJava, ChannelReadinessAndFocusComeFromJava) {
  SdkDemoSession session = OpenWith({"channel=XM006", "ready.reward=false"});
  ASSERT_TRUE(session.Press("OnButton_GetChannel"));
  ASSERT_TRUE(session.Press("OnButton_IsReadyRV"));
  // The listener has to be registered before the events are fired below.
  ASSERT_TRUE(session.Press("OnButton_SetGameFocusListener"));
  EXPECT_TRUE(Has("channel : XM006"));
  EXPECT_TRUE(Has("[PalvoSDKDemo] isReadyRV : False"));

  // Drops the lines of the presses above, since the final comparison covers the complete list of
  // demo lines.
  capture.Clear();
  // Each Fire has this call before it and Settle after it. Settling before the next event keeps
  // the pause lines ahead of the resume lines.
  session.AwaitUnaskedAnswers();
  Fire("pause");
  session.Settle();
  session.AwaitUnaskedAnswers();
  Fire("resume");
  session.Settle();
  // For each event the focus flag is logged before the matching game callback, and the exact list
  // also rules out duplicates.
  EXPECT_EQ(DemoLines(), (Strings{"[PalvoSDKDemo] OnButton_SetGameFocusListener false flg",
                                  "[PalvoSDKDemo] pause game callback",
                                  "[PalvoSDKDemo] OnButton_SetGameFocusListener true flg",
                                  "[PalvoSDKDemo] resume game callback"}));
}

}  // namespace
}  // namespace Palvo
