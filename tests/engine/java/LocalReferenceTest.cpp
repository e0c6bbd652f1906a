// Local references never pile up: the engine's main thread never returns to Java, so anything a
// call leaves behind would stay for ever. -Xcheck:jni (on for this binary) warns as soon as a
// frame holds more local references than it reserved; JvmTest fails on any such warning.
#include "JvmTestSupport.h"

#include "engine/core/Log.h"
#include "engine/java/JavaMap.h"
#include "engine/java/JavaVM.h"

#include <thread>

namespace enginetest {
namespace {

class LocalReferenceTest : public JvmTest {};

// Reads ARENA_JNI_CALLS so that slow sanitizer builds may run fewer; a million by default.
int CallCount() {
  const char* text = std::getenv("ARENA_JNI_CALLS");
  return text && *text ? std::atoi(text) : 1'000'000;
}

TEST_F(LocalReferenceTest, MillionCallsOfEveryKindLeaveNoLocalReferences) {
  engine::JObject fixture = Fixture().New("(Ljava/lang/String;)V", "loop");
  const std::map<std::string, std::string> entries = {{"k", "v"}};
  const int calls = CallCount();
  long long checksum = 0;
  for (int i = 0; i < calls; ++i) {
    switch (i % 6) {
      case 0: checksum += Fixture().CallStatic<std::int32_t>("length", "(Ljava/lang/String;)I", "abc"); break;
      case 1: checksum += fixture.Call<std::string>("getName", "()Ljava/lang/String;").size(); break;
      case 2: checksum += fixture.Call<std::int32_t>("addInt", "(II)I", 1, 2); break;
      case 3: {
        engine::JObject made = Fixture().CallStatic<engine::JObject>(
            "make", "(Ljava/lang/String;)Lcom/palvo/enginetest/Fixture;", "m");
        checksum += made ? 1 : 0;
        break;
      }
      case 4:
        checksum += Fixture().CallStatic<std::string>("echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                      "w\xC3\xB6rld \xF0\x9F\x98\x80").size();
        break;
      case 5: checksum += engine::NewJavaHashMap(entries) ? 1 : 0; break;
    }
  }
  // Every result was real: what each kind of call adds up to.
  const int perKind[] = {3, 4, 3, 1, 11, 1};
  long long expected = 0;
  for (int i = 0; i < calls; ++i) expected += perKind[i % 6];
  EXPECT_EQ(checksum, expected);
}

TEST_F(LocalReferenceTest, FailingCallsLeaveNoLocalReferences) {
  engine::Log::SetEnabled(false);  // thousands of identical error lines say nothing
  int thrown = 0;
  for (int i = 0; i < 2000; ++i) {
    try {
      Fixture().CallStaticVoid("fail", "(Ljava/lang/String;)V", "again");
    } catch (const engine::JavaException&) {
      ++thrown;
    }
  }
  engine::Log::SetEnabled(true);
  EXPECT_EQ(thrown, 2000);
}

TEST_F(LocalReferenceTest, JavaToNativeCallsLeaveNoLocalReferences) {
  std::atomic<int> received{0};
  engine::JObject proxy = engine::MakeJavaProxy(
      "com.palvo.enginetest.Listener", [&](std::string_view, const engine::ProxyArgs& args) -> engine::JavaValue {
        received += args.Int(0) >= 0 && !args.String(1).empty();
        return {};
      });
  EXPECT_EQ(Driver().CallStatic<std::int32_t>("storm", "(Lcom/palvo/enginetest/Listener;II)I", proxy, 1, 100000), 0);
  EXPECT_EQ(received.load(), 100000);
}

// The control: a real leak on a native thread is reported, so the checks above can fail. JDK
// updates that carry JDK-8297106 (Debian's 17.0.21 does) dropped the capacity check from
// -Xcheck:jni, as HotSpot has no limit on local references: there the checks above cannot see a
// leak, and this says so by skipping instead of passing.
TEST(LocalReferenceCheck, LeakIsReportedByTheVm) {
  ASSERT_TRUE(engine::JavaVM::IsRunning());
  const std::size_t mark = VmOutput().size();
  std::thread leaker([] {
    JNIEnv* env = engine::JavaVM::Env();
    std::vector<jobject> leaked;
    for (int i = 0; i < 40; ++i) leaked.push_back(env->NewStringUTF("leak"));
    for (jobject ref : leaked) env->DeleteLocalRef(ref);
  });
  leaker.join();
  const std::vector<std::string> warnings = JniWarnings(VmOutput().substr(mark));
  if (warnings.empty())
    GTEST_SKIP() << "this VM's -Xcheck:jni does not count local references: the leak checks of "
                    "this file are blind here";
  EXPECT_NE(warnings[0].find("JNI local refs"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace enginetest
