// The SDK layer's logger, online-parameter defaults and plain singleton base.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "sdk/util/NormalSingleton.h"
#include "sdk/util/PLVDebugger.h"
#include "sdk/util/PLVParams.h"
#include "sdk/util/StaticOtherConfig.h"

namespace Palvo {
namespace {

// Runs the logger, the parameter table and the singleton base against process-wide state: each
// logger test opens an engine log capture, sets a switch, logs, and then compares the captured
// lines by level. The switches are static and outlive a test, so every logger test sets the state
// it needs before it logs. The table and singleton tests check starting values and text forms
// through the same static accessors that callers use.
TEST(PLVDebuggerSwitch, DebugAndWarningFollowTheSwitchErrorsNever) {
  engine::LogCapture capture;
  StaticOtherConfig::IsDebugLog = false;
  PLVDebugger::LogDebug("quiet debug");
  PLVDebugger::LogWarning("quiet warning");
  PLVDebugger::LogError("loud");
  StaticOtherConfig::IsDebugLog = true;
  PLVDebugger::LogDebug("heard debug");
  PLVDebugger::LogWarning("heard warning");

  EXPECT_EQ(capture.Count("quiet debug"), 0u);
  EXPECT_EQ(capture.Count("quiet warning"), 0u);
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error), std::vector<std::string>{"[Error] loud"});
  EXPECT_EQ(capture.Messages(engine::LogLevel::Info), std::vector<std::string>{"heard debug"});
  EXPECT_EQ(capture.Messages(engine::LogLevel::Warning),
            std::vector<std::string>{"heard warning"});
}

// The SDK's logger switch is the engine's: it silences every line of the process, errors too.
TEST(PLVDebuggerSwitch, KinroLoggerSwitchesTheWholeEngineLog) {
  engine::LogCapture capture;
  PLVDebugger::SetKinroLogger(false);
  PLVDebugger::LogError("sdk error while off");
  engine::Log::Info("game line while off");
  // Sampled while the log is still off; the next line turns it on again, and a check made at the
  // end would see only that.
  const bool wasOff = !engine::Log::IsEnabled();
  PLVDebugger::SetKinroLogger(true);
  PLVDebugger::LogError("sdk error while on");
  engine::Log::Info("game line while on");

  EXPECT_TRUE(wasOff);
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error),
            std::vector<std::string>{"[Error] sdk error while on"});
  EXPECT_EQ(capture.Messages(engine::LogLevel::Info),
            std::vector<std::string>{"game line while on"});
}

TEST(PLVParamsTable, ShipsWithUserGroupZero) {
  const auto& table = PLVParams::OnlineParamDic();
  ASSERT_EQ(table.size(), 1u);
  ASSERT_TRUE(table.count("UserGroup"));
  EXPECT_EQ(ToText(table.at("UserGroup")), "0");
}

TEST(PLVParamsTable, ValuesHaveTheirPlainText) {
  struct Row {
    PLVParamValue value;
    const char* text;
  };
  const Row rows[] = {{0, "0"},        {-12, "-12"},           {0.5, "0.5"},
                      {true, "True"},  {false, "False"},       {std::string("a b"), "a b"},
                      {std::string(""), ""}};
  for (const Row& row : rows) EXPECT_EQ(ToText(row.value), row.text);
}

struct Counter : NormalSingleton<Counter> {
  int value = 0;
};

TEST(NormalSingletonBase, OneInstanceUntilReset) {
  Counter::ResetInstance();
  // The final line of this test leaves a new instance behind, so without the opening reset a
  // repeated run would start from that one. The 4 is written through one call and read through
  // another; after the reset the initial 0 is back, which shows a new object and not a reused one.
  Counter::Instance().value = 4;
  EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
  EXPECT_EQ(Counter::Instance().value, 4);
  Counter::ResetInstance();
  EXPECT_EQ(Counter::Instance().value, 0);
}

}  // namespace
}  // namespace Palvo
