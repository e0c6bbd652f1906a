// Typed static and instance calls, objects, and every way a call can fail.
#include "JvmTestSupport.h"

#include "engine/core/Log.h"
#include "engine/java/JavaException.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace enginetest {
namespace {

using engine::JavaException;
using engine::JClass;
using engine::JObject;
using ::testing::HasSubstr;

// Exercises typed calls from C++ into a running Java VM by method name and JNI signature. Class
// handles come from Fixture() or JClass::Find, object handles from New or from calls that return a
// JObject, and the tests check the value or the JavaException that comes back. The C++ argument
// types and the requested result type are compared with the signature before Java is entered. An
// exception raised in Java is logged, cleared in the VM and rethrown in C++, so several tests make
// one more call after a failure to show that the VM is still usable.
class JavaCallTest : public JvmTest {};

// The letters ZIJFD stand for bool, int32, int64, float and double, followed by a String.
// 9,000,000,000 does not fit in 32 bits, so a truncated long would show, while 1.5 and 2.25 are
// exact in binary and print without rounding. The two-byte UTF-8 letter shows whether text is
// converted properly.
TEST_F(JavaCallTest, EveryArgumentKindArrivesInOneStaticCall) {
  const std::string text = Fixture().CallStatic<std::string>(
      "mix", "(ZIJFDLjava/lang/String;)Ljava/lang/String;", true, std::int32_t{-5},
      std::int64_t{9'000'000'000}, 1.5f, 2.25, "w\xC3\xB6rld");
  EXPECT_EQ(text, "true|-5|9000000000|1.5|2.25|w\xC3\xB6rld");
}

TEST_F(JavaCallTest, InstanceCallsReturnEveryResultKind) {
  // A constructor's JNI signature ends in V although the call yields an object.
  JObject fixture = Fixture().New("(Ljava/lang/String;)V", "Ada");
  ASSERT_TRUE(fixture);
  EXPECT_FALSE(fixture.Call<bool>("not", "(Z)Z", true));
  EXPECT_TRUE(fixture.Call<bool>("not", "(Z)Z", false));
  EXPECT_EQ(fixture.Call<std::int32_t>("addInt", "(II)I", std::numeric_limits<std::int32_t>::max(), 1),
            std::numeric_limits<std::int32_t>::min());  // Java int wraps
  // The sum is 1099511627775, which needs more than 32 bits, so losing the upper half of an
  // argument or of the result would be noticed.
  EXPECT_EQ(fixture.Call<std::int64_t>("addLong", "(JJ)J", std::int64_t{1} << 40, std::int64_t{-1}),
            (std::int64_t{1} << 40) - 1);
  EXPECT_FLOAT_EQ(fixture.Call<float>("halfFloat", "(F)F", 5.0f), 2.5f);
  EXPECT_DOUBLE_EQ(fixture.Call<double>("twiceDouble", "(D)D", -0.125), -0.25);
  EXPECT_EQ(fixture.Call<std::string>("greet", "(Ljava/lang/String;I)Ljava/lang/String;", "Bob", 2),
            "Ada greets Bob;Ada greets Bob;");
  EXPECT_EQ(fixture.Call<std::string>("getName", "()Ljava/lang/String;"), "Ada");
}

TEST_F(JavaCallTest, ObjectResultsAreHandlesOfTheirRuntimeClass) {
  JObject made = Fixture().CallStatic<JObject>("make", "(Ljava/lang/String;)Lcom/palvo/enginetest/Fixture;", "Eve");
  ASSERT_TRUE(made);
  // Names are reported with dots, while the signature above spells the same class with slashes.
  EXPECT_EQ(made.Class().Name(), "com.palvo.enginetest.Fixture");
  EXPECT_TRUE(made.IsInstanceOf(Fixture()));
  EXPECT_EQ(made.Call<std::string>("getName", "()Ljava/lang/String;"), "Eve");

  // An object passed through an Object-typed method comes back as the same Java object.
  JObject back = Fixture().CallStatic<JObject>("echoObject", "(Ljava/lang/Object;)Ljava/lang/Object;", made);
  // Identity has to be asked through IsSameObject, because two JNI references to one object can
  // differ as raw values, as the next check shows.
  EXPECT_TRUE(back.IsSameObject(made));
  EXPECT_FALSE(back.Get() == made.Get());  // a reference of its own, released on its own

  // The clone holds a second reference, so the Java object stays reachable through it after the
  // first handle is reset.
  JObject clone = made.Clone();
  made.Reset();
  EXPECT_EQ(clone.Call<std::string>("getName", "()Ljava/lang/String;"), "Eve");
}

// A null object becomes a handle that tests false, and a null String becomes "". A caller asking
// for std::string therefore cannot tell null from empty text.
TEST_F(JavaCallTest, NullResultsAreEmpty) {
  EXPECT_FALSE(Fixture().CallStatic<JObject>("make", "(Ljava/lang/String;)Lcom/palvo/enginetest/Fixture;", nullptr));
  EXPECT_EQ(Fixture().CallStatic<std::string>("nullString", "()Ljava/lang/String;"), "");
}

// Covers both move construction and move assignment: the target takes over the reference and can
// be called, and the source is left empty.
TEST_F(JavaCallTest, MovedHandleOwnsTheReferenceAlone) {
  JObject first = Fixture().New("(Ljava/lang/String;)V", "Moe");
  JObject second = std::move(first);
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): the moved-from state is specified
  EXPECT_EQ(second.Call<std::string>("getName", "()Ljava/lang/String;"), "Moe");
  JObject third;
  third = std::move(second);
  EXPECT_EQ(third.Call<std::string>("getName", "()Ljava/lang/String;"), "Moe");
  EXPECT_THROW(second.CallVoid("getName", "()Ljava/lang/String;"), JavaException);  // NOLINT
}

TEST_F(JavaCallTest, StaticVoidCallsRun) {
  // The counter is compared with its earlier value because other tests may have moved it already.
  // Reading it does not raise it, or the difference would be more than 1.
  const auto before = Fixture().CallStatic<std::int32_t>("calls", "()I");
  Fixture().CallStaticVoid("touch", "()V");
  EXPECT_EQ(Fixture().CallStatic<std::int32_t>("calls", "()I"), before + 1);
}

// A call whose signature does not fit its C++ arguments or result never reaches Java.
TEST_F(JavaCallTest, SignatureMismatchesAreRefusedBeforeJava) {
  JObject fixture = Fixture().New("(Ljava/lang/String;)V", "Sig");
  const auto before = Fixture().CallStatic<std::int32_t>("calls", "()I");
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  // Types have to match exactly, with no widening: a plain 1 is int32 and is refused for J, and
  // 1.0 is double and is refused for F. Argument positions in the messages count from 1. The last
  // two signatures are broken in themselves, one lacking the closing parenthesis and result, the
  // other the semicolon that ends a class name.
  const Case cases[] = {
      {"int for long", [&] { fixture.Call<std::int64_t>("addLong", "(JJ)J", 1, 2); }, "argument 1 is int32"},
      {"too few", [&] { fixture.Call<std::int32_t>("addInt", "(II)I", 1); }, "1 arguments given"},
      {"too many", [&] { fixture.Call<bool>("not", "(Z)Z", true, false); }, "2 arguments given"},
      {"text for int", [&] { fixture.Call<std::int32_t>("addInt", "(II)I", "1", 2); }, "argument 1 is text"},
      {"double for float", [&] { fixture.Call<float>("halfFloat", "(F)F", 1.0); }, "argument 1 is double"},
      {"bool result of int", [&] { fixture.Call<bool>("addInt", "(II)I", 1, 2); }, "result asked as bool"},
      {"text result of int", [&] { fixture.Call<std::string>("addInt", "(II)I", 1, 2); }, "result asked as text"},
      {"void result of bool", [&] { fixture.CallVoid("not", "(Z)Z", true); }, "result asked as void"},
      {"malformed", [&] { fixture.Call<bool>("not", "(Z", true); }, "malformed signature"},
      {"unterminated class", [&] { fixture.CallVoid("x", "(Ljava/lang/String)V", "a"); }, "malformed signature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      // ADD_FAILURE records the problem and carries on, so the remaining rows still run; FAIL
      // would leave the test at the first bad row.
      ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
  EXPECT_EQ(Fixture().CallStatic<std::int32_t>("calls", "()I"), before);
}

TEST_F(JavaCallTest, JavaExceptionIsLoggedClearedAndThrown) {
  // The capture has to exist before the failing call, since the error is logged while that call
  // unwinds.
  engine::LogCapture log;
  try {
    Fixture().CallStaticVoid("fail", "(Ljava/lang/String;)V", "boom");
    FAIL() << "no exception";
  } catch (const JavaException& e) {
    EXPECT_EQ(e.JavaClass(), "java.lang.IllegalStateException");
    EXPECT_THAT(e.what(), HasSubstr("com.palvo.enginetest.Fixture.fail(Ljava/lang/String;)V"));
    EXPECT_THAT(e.what(), HasSubstr("java.lang.IllegalStateException: boom"));
  }
  const auto errors = log.Messages(engine::LogLevel::Error);
  // Exactly one line is expected for one exception. The ASSERT also stops the test before
  // errors[0] is read from an empty list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("Java exception in com.palvo.enginetest.Fixture.fail(Ljava/lang/String;)V: "
                                   "java.lang.IllegalStateException: boom"));
  EXPECT_THAT(errors[0], HasSubstr("at com.palvo.enginetest.Fixture.fail"));  // the stack trace

  // The exception is gone: the next calls work (and -Xcheck:jni stays quiet).
  EXPECT_EQ(Fixture().CallStatic<std::string>("echo", "(Ljava/lang/String;)Ljava/lang/String;", "after"), "after");
  // A method with a primitive result throws as well, instead of handing back a made-up number. The
  // call after it shows that this second exception was cleared too, as JNI does not allow ordinary
  // calls while one is pending.
  EXPECT_THROW(Fixture().CallStatic<std::int32_t>("failInt", "()I"), JavaException);
  EXPECT_EQ(Fixture().CallStatic<std::int32_t>("length", "(Ljava/lang/String;)I", "abc"), 3);
}

TEST_F(JavaCallTest, MissingMethodLogsAnErrorAndTheNextCallWorks) {
  engine::LogCapture log;
  JObject fixture = Fixture().New("(Ljava/lang/String;)V", "Max");
  try {
    fixture.Call<bool>("noSuchMethod", "()Z");
    FAIL() << "no exception";
  } catch (const JavaException& e) {
    EXPECT_EQ(e.JavaClass(), "java.lang.NoSuchMethodError");
  }
  // Same name, wrong signature: also missing.
  EXPECT_THROW(fixture.Call<std::string>("getName", "(I)Ljava/lang/String;", 1), JavaException);
  const auto errors = log.Messages(engine::LogLevel::Error);
  // Two failed lookups give two log entries in call order, so errors[0] belongs to noSuchMethod.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("com.palvo.enginetest.Fixture.noSuchMethod()Z"));
  EXPECT_THAT(errors[0], HasSubstr("java.lang.NoSuchMethodError"));
  EXPECT_EQ(fixture.Call<std::string>("getName", "()Ljava/lang/String;"), "Max");
}

TEST_F(JavaCallTest, MissingClassThrows) {
  engine::LogCapture log;
  try {
    JClass::Find("com.palvo.enginetest.Nowhere");
    FAIL() << "no exception";
  } catch (const JavaException& e) {
    EXPECT_EQ(e.JavaClass(), "java.lang.ClassNotFoundException");
  }
  // Counted before the lookups below, so it covers the failed Find alone.
  EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
  EXPECT_TRUE(JClass::Find("com/palvo/enginetest/Fixture"));  // slashes work as well as dots
  // Handles from separate lookups compare equal when they name the same Java class.
  EXPECT_EQ(JClass::Find("com/palvo/enginetest/Fixture"), Fixture());
}

// The signature promises just an Object, so asking for text cannot be refused up front. The
// returned object is examined instead: a real String is converted, and anything else throws.
TEST_F(JavaCallTest, ObjectTypedStringResultIsCheckedAtRunTime) {
  EXPECT_EQ(Fixture().CallStatic<std::string>("echoObject", "(Ljava/lang/Object;)Ljava/lang/Object;", "txt"), "txt");
  try {
    Fixture().CallStatic<std::string>("notAString", "()Ljava/lang/Object;");
    FAIL() << "no exception";
  } catch (const JavaException& e) {
    EXPECT_THAT(e.what(), HasSubstr("not a String"));
  }
}

TEST_F(JavaCallTest, CallsOnEmptyHandlesThrow) {
  EXPECT_THROW(JObject().CallVoid("toString", "()Ljava/lang/String;"), JavaException);
  // The signature fits a void call here, so the refusal comes from the empty class handle.
  EXPECT_THROW(JClass().CallStaticVoid("touch", "()V"), JavaException);
}

}  // namespace
}  // namespace enginetest
