// The authored demo scene: a button for every handler, each bound to its handler, reached by a
// finger tap through the event system; the native-advertisement image bound to the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/demo/PalvoSDKDemo.h"
#include "sdk/demo/SdkDemoSession.h"
#include "sdk/manager/PLVSDKManager.h"
#include "tests/sdk/facade/RecordingBridge.h"
#include "tests/sdk/facade/TempPrefs.h"

namespace Palvo {
namespace {

SdkDemoOptions WithoutJava() {
  SdkDemoOptions options;
  options.useJava = false;
  return options;
}

class DemoScene : public ::testing::Test {
 protected:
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

  testing::TempPrefs prefs;
  SdkDemoSession session{WithoutJava()};
  testing::BridgeGuard bridge;  // after the session, which installs the stand-alone bridge
  engine::LogCapture capture;
};

// A tap on each button does exactly what calling its handler does: the same lines, the same
// SDK calls (so no button is bound to another handler, or to none).
TEST_F(DemoScene, EveryHandlerHasAButtonThatATapReaches) {
  ASSERT_TRUE(session.Open());
  for (const auto& entry : PalvoSDKDemo::Handlers()) {
    const std::string name(entry.name);
    SCOPED_TRACE(name);
    ASSERT_NE(session.FindButton(name), nullptr);

    capture.Clear();
    bridge->calls.clear();
    ASSERT_TRUE(session.Press(name));
    const auto tappedLines = capture.Messages(engine::LogLevel::Info);
    const auto tappedCalls = bridge->calls;

    capture.Clear();
    bridge->calls.clear();
    ASSERT_TRUE(session.demo()->Press(name));
    EXPECT_EQ(tappedLines, capture.Messages(engine::LogLevel::Info));
    EXPECT_EQ(tappedCalls, bridge->calls);
  }
  EXPECT_FALSE(session.Press("OnButton_NoSuchThing"));
}

TEST_F(DemoScene, TheNativeAdvertisementGoesWhereTheImageIs) {
  ASSERT_TRUE(session.Open());
  bridge->calls.clear();
  ASSERT_TRUE(session.Press("OnShowNativeAd"));
  EXPECT_EQ(bridge->calls, std::vector<std::string>{"ShowNativeAd(rect,nocam,)"});
}

TEST_F(DemoScene, ATapRunsExactlyTheTappedHandler) {
  ASSERT_TRUE(session.Open());
  capture.Clear();
  bridge->calls.clear();
  ASSERT_TRUE(session.Press("OnButton_LevelRetry"));
  EXPECT_EQ(capture.Messages(engine::LogLevel::Info),
            (std::vector<std::string>{"[PalvoSDKDemo] OnButton_LevelRetry click",
                                      "[PLVSDKNative] LevelEnd _level : 3 , _win : StageRetry"}));
  EXPECT_EQ(bridge->calls, std::vector<std::string>{"LevelEnd(3,StageRetry)"});
}

TEST_F(DemoScene, AButtonThatCannotBeInteractedWithDoesNothing) {
  ASSERT_TRUE(session.Open());
  session.FindButton("OnButton_ReviewBtn")->interactable = false;
  capture.Clear();
  bridge->calls.clear();
  ASSERT_TRUE(session.Press("OnButton_ReviewBtn"));
  EXPECT_TRUE(capture.Messages(engine::LogLevel::Info).empty());
  EXPECT_TRUE(bridge->calls.empty());
}

TEST_F(DemoScene, StartUpRunsWhenTheSceneOpens) {
  ASSERT_TRUE(session.Open());
  ASSERT_NE(session.demo(), nullptr);
  EXPECT_TRUE(session.demo()->nativeImage);
  EXPECT_TRUE(PLVSDKManager::Instance().IsInitialised());
  EXPECT_TRUE(capture.Contains("[PalvoSDKDemo] Set UserSource Click, call before init"));
}

}  // namespace
}  // namespace Palvo
