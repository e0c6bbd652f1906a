/*
 * Starts one Java VM before the first test of the binary and shuts it down after the last one.
 * What the VM prints goes through a sink into one shared string behind a mutex. Each JvmTest
 * remembers the length of that string in SetUp and, in TearDown, searches only the text added
 * since for warnings. Recorder collects lines from callback threads and lets a test wait for them.
 */
#include "JvmTestSupport.h"

#include "engine/java/JavaVM.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace enginetest {

namespace {

std::mutex g_outputMutex;
std::string g_output;

// Resolved through the /proc link of the running program, so the fixtures jar is found from any
// working directory.
std::string ExecutableDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Read by the reference SDK (its environment entry point) when the VM starts.
    setenv("PLV_SCRIPT", "fromEnv=1;online.envKey=42", 1);
    engine::JavaVMOptions options;
    options.classPath = {engine::JavaVM::DefaultJarPath(), ExecutableDir() + "/engine-java-fixtures.jar"};
    options.privateClassLoader = true;
    options.vmOptions = {"-Xcheck:jni", "-Xmx128m", "-Dplv.fromProperty=yes"};
    options.outputSink = [](std::string_view text) {
      std::lock_guard lock(g_outputMutex);
      g_output += text;
    };
    const engine::JavaVMStartResult started = engine::JavaVM::Start(options);
    ASSERT_TRUE(started.ok) << started.error;
  }

  void TearDown() override {
    // Destroying the VM must return: every natively attached thread was detached at its end.
    EXPECT_TRUE(engine::JavaVM::Shutdown());
    EXPECT_FALSE(engine::JavaVM::IsRunning());
  }
};

// Runs during static initialisation, before main starts the tests. GoogleTest takes ownership of
// the environment, so nothing here may delete it.
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

std::string VmOutput() {
  std::lock_guard lock(g_outputMutex);
  return g_output;
}

std::vector<std::string> JniWarnings(const std::string& text) {
  std::vector<std::string> warnings;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find("WARNING") != std::string::npos) warnings.push_back(line);
  return warnings;
}

void JvmTest::SetUp() {
  ASSERT_TRUE(engine::JavaVM::IsRunning());
  outputMark_ = VmOutput().size();
}

void JvmTest::TearDown() {
  const std::string output = VmOutput().substr(outputMark_);
  EXPECT_TRUE(JniWarnings(output).empty()) << "the VM printed:\n" << output;
}

void Recorder::Add(std::string line) {
  // Notified under the lock, so that the destructor's lock orders it too.
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
  changed_.notify_all();
}

bool Recorder::WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Returns at once when enough lines are already there. After a timeout the result is the
  // predicate's last value.
  return changed_.wait_for(lock, timeout, [&] { return lines_.size() >= count; });
}

std::vector<std::string> Recorder::Lines() const {
  std::lock_guard lock(mutex_);
  // A copy, so the caller can go through it while other threads keep adding.
  return lines_;
}

engine::JClass Fixture() { return engine::JClass::Find("com.palvo.enginetest.Fixture"); }
engine::JClass Driver() { return engine::JClass::Find("com.palvo.enginetest.Driver"); }

}  // namespace enginetest
