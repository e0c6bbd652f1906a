#include "BridgeJvm.h"

#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/java/JavaVM.h"

namespace bridgetest {

namespace {

// What the VM printed. Leaked on purpose, like the engine's VM state: the VM is left running
// (see below), so it may still print while static destructors run, and a destroyed buffer
// there is a double free at exit.
struct VmPrinted {
  std::mutex mutex;
  std::string text;
};
VmPrinted& Printed() {
  static VmPrinted* printed = new VmPrinted();
  return *printed;
}

std::string ExecutableDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

class BridgeJvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    engine::JavaVMOptions options;
#ifdef BRIDGE_TEST_SDK_JAR
    // Another implementation of the SDK's Java contract instead of the reference one.
    options.classPath = {ExecutableDir() + "/" BRIDGE_TEST_SDK_JAR};
#else
    options.classPath = {engine::JavaVM::DefaultJarPath(),
                         ExecutableDir() + "/sdk-bridge-fixtures.jar"};
#endif
    options.privateClassLoader = true;
    options.vmOptions = {"-Xcheck:jni", "-Xmx256m"};
    options.outputSink = [](std::string_view text) {
      VmPrinted& printed = Printed();
      std::lock_guard lock(printed.mutex);
      printed.text += text;
    };
    const engine::JavaVMStartResult started = engine::JavaVM::Start(options);
    ASSERT_TRUE(started.ok) << started.error;
    engine::MainThread::MarkCurrentThreadAsMain();
  }
  // The VM is left running: Java threads of the reference SDK may still be winding down, and
  // the process ends right after.
};

// Runs before main(), so the environment is registered by the time the tests start. GoogleTest
// takes ownership and deletes it.
[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new BridgeJvmEnvironment);

}  // namespace

std::string VmOutput() {
  VmPrinted& printed = Printed();
  std::lock_guard lock(printed.mutex);
  return printed.text;
}

std::vector<std::string> JniComplaints(const std::string& text) {
  std::vector<std::string> complaints;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Plain substring matches: a line that merely mentions JNI counts as a complaint too.
    if (line.find("WARNING") != std::string::npos || line.find("JNI") != std::string::npos ||
        line.find("FATAL") != std::string::npos)
      complaints.push_back(line);
  }
  return complaints;
}

void BridgeJvmTest::SetUp() {
  ASSERT_TRUE(engine::JavaVM::IsRunning());
  // The buffer only grows, so its current length separates earlier output from this test's.
  outputMark_ = VmOutput().size();
}

void BridgeJvmTest::TearDown() {
  const std::string output = VmOutput().substr(outputMark_);
  EXPECT_TRUE(JniComplaints(output).empty()) << "the VM printed:\n" << output;
}

engine::JClass ScriptedSdk() { return engine::JClass::Find("com.palvo.plv.ScriptedSdk"); }

void Configure(const std::string& key, const std::string& value) {
  ScriptedSdk().CallStaticVoid("configure", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}

void ResetScript() {
  ScriptedSdk().CallStaticVoid("reset", "()V");
  Configure("delayMs", "0");
}

std::vector<std::string> RecordedCalls() {
  const std::string joined = engine::JClass::Find("com.palvo.bridgetest.Probe")
                                 .CallStatic<std::string>("calls", "()Ljava/lang/String;");
  std::vector<std::string> calls;
  std::istringstream lines(joined);
  // An empty record gives an empty list, and a trailing newline adds no empty entry.
  for (std::string line; std::getline(lines, line);) calls.push_back(line);
  return calls;
}

bool AwaitJavaIdle(std::chrono::milliseconds timeout) {
  return ScriptedSdk().CallStatic<bool>("awaitIdle", "(J)Z",
                                        static_cast<std::int64_t>(timeout.count()));
}

void RunFrame() {
  engine::MainThread::BeginFrame();
  engine::MainThread::RunPending();
}

bool PumpFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The frame comes before both checks, so even a zero timeout runs one frame and tests the
    // condition once.
    RunFrame();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
}

}  // namespace bridgetest
