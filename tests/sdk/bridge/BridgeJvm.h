#pragma once
// One JVM per bridge test binary, started the way the phone sees it: -Xcheck:jni, the project's
// jar and the test fixtures behind a private class loader (or, in a binary built with
// BRIDGE_TEST_SDK_JAR, that jar alone: another SDK build). Everything the VM prints is captured,
// and every test fails when -Xcheck:jni printed a warning while it ran.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/java/JObject.h"

namespace bridgetest {

/// Everything the VM printed so far.
std::string VmOutput();
/// The lines of `text` in which -Xcheck:jni complains.
std::vector<std::string> JniComplaints(const std::string& text);

class BridgeJvmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::size_t outputMark_ = 0;
};

/// The reference SDK's script and record (com.palvo.plv.ScriptedSdk).
engine::JClass ScriptedSdk();
void Configure(const std::string& key, const std::string& value);
/// Back to the default script with answers at once, records cleared.
void ResetScript();
/// Every call the reference SDK recorded since the last reset, in order.
std::vector<std::string> RecordedCalls();
/// Waits until the reference SDK has sent every scheduled answer.
bool AwaitJavaIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

/// Runs frames of the main-thread queue until `done` holds or `timeout` passed; returns `done`.
bool PumpFramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
/// Runs one frame: everything posted before it.
void RunFrame();

}  // namespace bridgetest
