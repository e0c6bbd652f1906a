// Native threads: class lookup through the engine's loader, attach once, detach at thread end.
#include "JvmTestSupport.h"

#include "engine/java/JavaVM.h"

#include <atomic>
#include <thread>

namespace enginetest {
namespace {

class JavaThreadTest : public JvmTest {};

engine::JObject CurrentJavaThread() {
  return engine::JClass::Find("java.lang.Thread").CallStatic<engine::JObject>("currentThread", "()Ljava/lang/Thread;");
}

// The test classes are loaded through a private class loader, as on Android: bare FindClass
// fails on a natively attached thread, the engine's lookup works.
TEST_F(JavaThreadTest, ClassLookupWorksOnNativelyAttachedThread) {
  bool rawFindClassFailed = false;
  std::string echoed;
  std::string error;
  std::thread worker([&] {
    try {
      JNIEnv* env = engine::JavaVM::Env();
      jclass raw = env->FindClass("com/palvo/enginetest/Fixture");
      rawFindClassFailed = raw == nullptr && env->ExceptionCheck();
      env->ExceptionClear();
      // A class first seen on this thread (not cached by the main thread before).
      engine::JClass listenerClass = engine::JClass::Find("com.palvo.enginetest.Listener");
      if (listenerClass.Name() != "com.palvo.enginetest.Listener") error = "wrong class";
      echoed = engine::JClass::Find("com.palvo.plv.ScriptedSdk")
                   .CallStatic<std::string>("get", "(Ljava/lang/String;)Ljava/lang/String;", "fromProperty");
    } catch (const std::exception& e) {
      error = e.what();
    }
  });
  worker.join();
  EXPECT_EQ(error, "");
  EXPECT_TRUE(rawFindClassFailed) << "the private class loader did not hide the classes from FindClass";
  EXPECT_EQ(echoed, "yes");
}

TEST_F(JavaThreadTest, NativeThreadIsAttachedOnceAsDaemonAndDetachedAtItsEnd) {
  engine::JObject javaThread;
  bool sameThreadTwice = false;
  bool daemon = false;
  bool aliveInside = false;
  std::thread worker([&] {
    JNIEnv* first = engine::JavaVM::Env();
    JNIEnv* second = engine::JavaVM::Env();
    javaThread = CurrentJavaThread();
    sameThreadTwice = first == second && CurrentJavaThread().IsSameObject(javaThread);
    daemon = javaThread.Call<bool>("isDaemon", "()Z");
    aliveInside = javaThread.Call<bool>("isAlive", "()Z");
  });
  worker.join();
  EXPECT_TRUE(sameThreadTwice);
  EXPECT_TRUE(daemon);
  EXPECT_TRUE(aliveInside);
  // Detaching ends the Java thread that stood for the native one.
  EXPECT_FALSE(javaThread.Call<bool>("isAlive", "()Z"));
}

TEST_F(JavaThreadTest, HandlesMoveBetweenThreads) {
  engine::JObject fixture = Fixture().New("(Ljava/lang/String;)V", "shared");
  std::atomic<int> matches{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < 200; ++i)
        if (fixture.Call<std::string>("getName", "()Ljava/lang/String;") == "shared") ++matches;
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(matches.load(), 800);
}

}  // namespace
}  // namespace enginetest
