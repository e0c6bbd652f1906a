// Starting the VM: clean failures without libjvm or jar, the normal start on the system class
// path, and a shutdown that does not wait for natively attached threads. The failures come
// first: once a VM was created, this process cannot create another.
#include "engine/java/JObject.h"
#include "engine/java/JarCheck.h"
#include "engine/java/JavaVM.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

using ::testing::HasSubstr;

TEST(JavaStart, FailsCleanlyWithoutLibjvm) {
  engine::JavaVMOptions options;
  options.libjvmPath = "missing-jdk/lib/server/libjvm.so";
  // Only the library path differs from the defaults, so the error must come from looking for
  // libjvm. The checks after it pin the state of a process without a VM: Raw() answers with a null
  // pointer, while Env() and a class lookup throw JavaException.
  const engine::JavaVMStartResult result = engine::JavaVM::Start(options);
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, HasSubstr("no usable libjvm"));
  EXPECT_FALSE(engine::JavaVM::IsRunning());
  EXPECT_EQ(engine::JavaVM::Raw(), nullptr);
  EXPECT_THROW(engine::JavaVM::Env(), engine::JavaException);
  EXPECT_THROW(engine::JClass::Find("java.lang.String"), engine::JavaException);
}

TEST(JavaStart, FailsCleanlyWithoutJar) {
  engine::JavaVMOptions options;
  options.classPath = {"missing-folder/arena.jar"};
  const engine::JavaVMStartResult result = engine::JavaVM::Start(options);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "jar not found: missing-folder/arena.jar");
  EXPECT_FALSE(engine::JavaVM::IsRunning());
}

TEST(JavaStart, FailsCleanlyWithACorruptJar) {
  // The process id in the folder name keeps two runs of this binary on one machine from
  // overwriting each other's jars.
  const auto dir = std::filesystem::temp_directory_path() / ("arena-jar-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string real;
  {
    std::ifstream in(engine::JavaVM::DefaultJarPath(), std::ios::binary);
    real.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The broken variants are cut from these bytes. If the jar could not be opened, `real` would be
  // empty and the truncated and shifted cases would no longer test a damaged archive, so the test
  // stops here.
  ASSERT_GT(real.size(), 100u);
  // The shifted jar puts four bytes in front and drops the last four, which keeps the total
  // length. In a jar of 1000 bytes, 4 + 996 is 1000 again, but an entry recorded at offset 200 now
  // begins at 204.
  const std::pair<const char*, std::string> jars[] = {
      {"garbage.jar", "this is not a zip archive at all"},
      {"empty.jar", ""},
      {"truncated.jar", real.substr(0, real.size() / 2)},
      {"shifted.jar", "junk" + real.substr(0, real.size() - 4)},  // every offset points wrong
  };
  for (const auto& [name, bytes] : jars) {
    SCOPED_TRACE(name);
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file is closed before Start reads it.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    engine::JavaVMOptions options;
    options.classPath = {(dir / name).string()};
    const engine::JavaVMStartResult result = engine::JavaVM::Start(options);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("jar is unreadable: " + (dir / name).string()));
    // A VM created by one of these attempts would also spoil the later tests, because the process
    // gets only one.
    EXPECT_FALSE(engine::JavaVM::IsRunning());
  }
  EXPECT_EQ(engine::CheckJarReadable(engine::JavaVM::DefaultJarPath()), "");  // the real jar reads
  std::filesystem::remove_all(dir);
}

TEST(JavaStart, StartsOnTheSystemClassPathAndShutsDownWithoutWaitingForNativeThreads) {
  std::string output;
  std::mutex outputMutex;
  engine::JavaVMOptions options;  // the jar beside the executable
  options.vmOptions = {"-Xcheck:jni"};
  // The sink captures both locals by reference and can be called from the VM's threads, hence the
  // lock around each append.
  options.outputSink = [&](std::string_view text) {
    std::lock_guard lock(outputMutex);
    output += text;
  };
  const engine::JavaVMStartResult result = engine::JavaVM::Start(options);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(engine::JavaVM::Start(options).ok);  // already running: fine
  ASSERT_TRUE(engine::JavaVM::IsRunning());

  engine::JObject sdk = engine::JClass::Find("com.palvo.plv.PLVProxyJava")
                            .CallStatic<engine::JObject>("getInstance", "()Lcom/palvo/plv/PLVProxyJava;");
  EXPECT_EQ(sdk.Call<std::string>("getChannel", "()Ljava/lang/String;"), "default");

  // A native thread that is attached and still alive while the VM goes down.
  std::mutex mutex;
  std::condition_variable changed;
  bool attached = false;
  bool release = false;
  std::thread lingering([&] {
    // The returned environment is not needed. The call is made because it attaches this thread to
    // the VM.
    engine::JavaVM::Env();
    std::unique_lock lock(mutex);
    attached = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  });
  {
    std::unique_lock lock(mutex);
    // The predicate also covers a worker that notified before this wait began, and the time limit
    // turns a thread that never attaches into a failure instead of a hang.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return attached; }));
  }
  // The worker is still parked at this point, since `release` is set only afterwards. A shutdown
  // that waited for attached threads would therefore never return.
  EXPECT_TRUE(engine::JavaVM::Shutdown());
  EXPECT_FALSE(engine::JavaVM::IsRunning());
  {
    std::lock_guard lock(mutex);
    // Set under the mutex, so the worker cannot check the predicate, miss the notification and
    // then sleep for good.
    release = true;
  }
  changed.notify_all();
  lingering.join();

  sdk.Reset();  // after shutdown: dropped without touching the VM
  const engine::JavaVMStartResult again = engine::JavaVM::Start(options);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.error, "the Java VM was already started once in this process");
  std::lock_guard lock(outputMutex);
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

}  // namespace
