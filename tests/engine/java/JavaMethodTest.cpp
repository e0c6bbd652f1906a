// Method handles: resolved once, a missing method reported when the handle is made, a signature
// that does not fit refused before Java, and who logs a call's Java exception.
#include "JvmTestSupport.h"

#include "engine/core/Log.h"
#include "engine/java/JMethod.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaVM.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>

namespace enginetest {
namespace {

using engine::JavaException;
using engine::JavaFailures;
using engine::JMethod;
using engine::JObject;
using ::testing::HasSubstr;

// Tests JMethod, a handle that looks a Java method up once and is then called without naming it
// again. Resolve and ResolveStatic throw and log if the method is absent, while TryResolve returns
// an empty handle quietly. A call through a handle still compares argument and result types with
// the signature, and also checks that the handle is used in the right way, static or on an object.
// The failure mode given at resolve time decides whether a Java exception is logged by the call or
// left to the caller. Calls() reads a counter kept on the Java side, which tests compare before
// and after.
class JavaMethodTest : public JvmTest {
 protected:
  std::int32_t Calls() { return Fixture().CallStatic<std::int32_t>("calls", "()I"); }
};

TEST_F(JavaMethodTest, AResolvedHandleHoldsTheMethodIdAndCalls) {
  JObject ada = Fixture().New("(Ljava/lang/String;)V", "Ada");
  // The handle belongs to the class and not to one object: ada is not mentioned here, and the
  // target is passed with each call.
  const JMethod greet = JMethod::Resolve(Fixture(), "greet", "(Ljava/lang/String;I)Ljava/lang/String;");
  ASSERT_TRUE(greet);
  EXPECT_FALSE(greet.IsStatic());
  EXPECT_EQ(greet.Description(), "com.palvo.enginetest.Fixture.greet(Ljava/lang/String;I)Ljava/lang/String;");
  EXPECT_EQ(greet.Class(), Fixture());

  JNIEnv* env = engine::JavaVM::Env();
  // JNI gives a method one ID for as long as its class stays loaded, so a direct lookup and a
  // second Resolve both have to return the same value.
  EXPECT_EQ(greet.Id(), env->GetMethodID(Fixture().Get(), "greet", "(Ljava/lang/String;I)Ljava/lang/String;"));
  EXPECT_EQ(JMethod::Resolve(Fixture(), "greet", "(Ljava/lang/String;I)Ljava/lang/String;").Id(), greet.Id());

  EXPECT_EQ(greet.Call<std::string>(ada, "Bob", 2), "Ada greets Bob;Ada greets Bob;");
  JObject eve = Fixture().New("(Ljava/lang/String;)V", "Eve");
  EXPECT_EQ(greet.Call<std::string>(eve, "Bob", 1), "Eve greets Bob;") << "one handle, any object of the class";

  const JMethod length = JMethod::ResolveStatic(Fixture(), "length", "(Ljava/lang/String;)I");
  EXPECT_TRUE(length.IsStatic());
  EXPECT_EQ(length.CallStatic<std::int32_t>("abc"), 3);
  const JMethod touch = JMethod::ResolveStatic(Fixture(), "touch", "()V");
  const std::int32_t before = Calls();
  // With no result type given, the call is a void one, which fits the V in the signature.
  touch.CallStatic();
  EXPECT_EQ(Calls(), before + 1);
}

TEST_F(JavaMethodTest, AMissingMethodIsReportedWhenTheHandleIsMade) {
  struct Case {
    const char* what;
    const char* name;
    const char* signature;
  };
  // A method is found by name, signature and kind together. The last row names a method that does
  // exist, but as a static one, and an instance lookup does not find it.
  const Case cases[] = {
      {"no such name", "noSuchMethod", "()Z"},
      {"existing name, other signature", "getName", "(I)Ljava/lang/String;"},
      {"static method asked as instance method", "length", "(Ljava/lang/String;)I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // This capture ends with its block, so the error expected from Resolve is not counted by the
      // quiet capture that follows.
      engine::LogCapture log;
      try {
        JMethod::Resolve(Fixture(), c.name, c.signature);
        ADD_FAILURE() << "no exception";
      } catch (const JavaException& e) {
        EXPECT_EQ(e.JavaClass(), "java.lang.NoSuchMethodError");
        EXPECT_THAT(e.what(), HasSubstr(std::string("com.palvo.enginetest.Fixture.") + c.name + c.signature));
      }
      const auto errors = log.Messages(engine::LogLevel::Error);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_THAT(errors[0], HasSubstr(std::string(c.name) + c.signature));
    }
    engine::LogCapture quiet;
    // The same three lookups now yield an empty handle, which tests false and has a null ID, and
    // nothing reaches the error log.
    const JMethod optional = JMethod::TryResolve(Fixture(), c.name, c.signature);
    EXPECT_FALSE(optional);
    EXPECT_EQ(optional.Id(), nullptr);
    EXPECT_TRUE(quiet.Messages(engine::LogLevel::Error).empty()) << "an optional method that is absent is no error";
  }
  // An empty handle refuses calls; the VM is left without a pending exception.
  JObject max = Fixture().New("(Ljava/lang/String;)V", "Max");
  EXPECT_THROW(JMethod().Call<bool>(max), JavaException);
  EXPECT_THROW(JMethod().CallStatic(), JavaException);
  EXPECT_EQ(max.Call<std::string>("getName", "()Ljava/lang/String;"), "Max");
}

// Refused before Java: the fixture's call counter does not move.
TEST_F(JavaMethodTest, ASignatureThatDoesNotFitIsRefused) {
  JObject sig = Fixture().New("(Ljava/lang/String;)V", "Sig");
  // Both handles are made before the counter is read, so the rows that use them test the call
  // alone.
  const JMethod addInt = JMethod::Resolve(Fixture(), "addInt", "(II)I");
  const JMethod touch = JMethod::ResolveStatic(Fixture(), "touch", "()V");
  const std::int32_t before = Calls();
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  // The first two rows fail while the handle is being made, the others when it is called. Types
  // are compared, not values: an int64 holding 1 is refused for an int parameter although the
  // number would fit. The lambdas hold the handles and the target by reference, so they have to
  // run while these locals exist.
  const Case cases[] = {
      {"malformed at resolve", [] { JMethod::Resolve(Fixture(), "addInt", "(II"); }, "malformed signature"},
      {"malformed class name", [] { JMethod::ResolveStatic(Fixture(), "length", "(Ljava/lang/String)I"); },
       "malformed signature"},
      {"too few arguments", [&] { addInt.Call<std::int32_t>(sig, 1); }, "1 arguments given, the signature takes 2"},
      {"text for int", [&] { addInt.Call<std::int32_t>(sig, "1", 2); }, "argument 1 is text"},
      {"long for int", [&] { addInt.Call<std::int32_t>(sig, std::int64_t{1}, 2); }, "argument 1 is int64"},
      {"text result of int", [&] { addInt.Call<std::string>(sig, 1, 2); }, "result asked as text"},
      {"instance method called as static", [&] { addInt.CallStatic<std::int32_t>(1, 2); },
       "an instance method called as static"},
      {"static method called on an object", [&] { touch.Call(sig); }, "a static method called on an object"},
      {"null target", [&] { addInt.Call<std::int32_t>(JObject(), 1, 2); }, "on a null Java object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
  EXPECT_EQ(Calls(), before);
  // Refused calls leave the handle usable, and 1 + 2 comes back as 3.
  EXPECT_EQ(addInt.Call<std::int32_t>(sig, 1, 2), 3);
}

// With Logged, the call writes one error line itself. With CallerReports it writes none, and the
// exception text carries the Java stack frames instead, so the caller has what it needs for its
// own report. The exception is thrown in both modes.
TEST_F(JavaMethodTest, AJavaExceptionIsLoggedOnceOrLeftToTheCaller) {
  struct Case {
    JavaFailures failures;
    std::size_t errorLines;
  };
  for (const Case c : {Case{JavaFailures::Logged, 1}, Case{JavaFailures::CallerReports, 0}}) {
    SCOPED_TRACE(c.errorLines);
    // The failure mode is fixed when the handle is made, so the calls themselves do not repeat it.
    const JMethod fail = JMethod::ResolveStatic(Fixture(), "fail", "(Ljava/lang/String;)V", c.failures);
    engine::LogCapture log;
    try {
      fail.CallStatic("boom");
      ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
      EXPECT_EQ(e.JavaClass(), "java.lang.IllegalStateException");
      EXPECT_THAT(e.what(), HasSubstr("java.lang.IllegalStateException: boom"));
      if (c.failures == JavaFailures::CallerReports) {
        EXPECT_THAT(e.what(), HasSubstr("at com.palvo.enginetest.Fixture.fail")) << "with its frames";
      }
    }
    // Logged expects 1 line and CallerReports 0, so an exception is neither reported twice nor
    // written out behind the caller's back.
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), c.errorLines);
    // The exception was cleared either way.
    EXPECT_EQ(Fixture().CallStatic<std::int32_t>("length", "(Ljava/lang/String;)I", "ab"), 2);
  }
}

}  // namespace
}  // namespace enginetest
