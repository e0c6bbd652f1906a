#pragma once
// One JVM per test binary: started by a gtest Environment with -Xcheck:jni, the project's jar and
// the test fixtures loaded through a private class loader (the Android position), and the VM's
// output captured so that every test fails on a JNI warning.
#include "engine/java/JObject.h"
#include "engine/java/JavaProxy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace enginetest {

/// Everything the VM printed so far (thread safe).
std::string VmOutput();
/// The JNI warnings in `text` ("WARNING" lines of -Xcheck:jni).
std::vector<std::string> JniWarnings(const std::string& text);

/// Base of every test that talks to Java: fails the test when the VM printed a JNI warning
/// while it ran.
class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::size_t outputMark_ = 0;
};

/// Lines recorded from any thread, with a bounded wait for a count.
class Recorder {
 public:
  Recorder() = default;
  /// Takes the lock once more: the Java side's last write and this destruction are ordered
  /// through Java monitors, which ThreadSanitizer cannot see.
  ~Recorder() { std::lock_guard lock(mutex_); }
  void Add(std::string line);
  /// Waits until at least `count` lines arrived (at most `timeout`); returns whether they did.
  bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::vector<std::string> Lines() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

engine::JClass Fixture();
engine::JClass Driver();

}  // namespace enginetest
