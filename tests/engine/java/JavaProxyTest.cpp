// C++ implementations of Java interfaces, called from Java threads.
#include "JvmTestSupport.h"

#include "engine/core/Log.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaVM.h"

#include <gmock/gmock.h>

#include <map>
#include <thread>

namespace enginetest {
namespace {

using engine::JavaValue;
using engine::JObject;
using engine::ProxyArgs;
using ::testing::HasSubstr;

// Tests Java interfaces implemented in C++. MakeJavaProxy takes a shared JavaInterface, or an
// interface name with a function, and returns a Java object; when Java calls a method on it, the
// C++ side receives the method name and typed arguments, and its JavaValue becomes the Java
// result. Java helpers behind Driver() make these calls, in some tests from threads other than the
// test's own. A C++ exception in a handler is logged and reaches Java as a RuntimeException. The
// C++ object has to live for as long as Java holds the proxy and be released after that.
constexpr const char* kListener = "com.palvo.enginetest.Listener";

class JavaProxyTest : public JvmTest {};

// Answers every Listener method and records what arrived, with the thread it arrived on.
class RecordingListener : public engine::JavaInterface {
 public:
  RecordingListener() : JavaInterface(kListener) {}
  // One function serves the whole interface and picks the branch by method name. onEvent is
  // recorded with its arguments, the others by name alone. Each answer has the C++ type that the
  // Java method's result calls for, and an empty JavaValue stands for no result.
  JavaValue Invoke(std::string_view method, const ProxyArgs& args) override {
    std::string line(method);
    threads.Add(std::this_thread::get_id() == mainThread ? "main" : "other");
    if (method == "onEvent") {
      calls.Add(line + "(" + std::to_string(args.Int(0)) + "," + args.String(1) + ")");
      return {};
    }
    calls.Add(line);
    if (method == "decide") return args.String(0) == "ok?";
    if (method == "add") return args.Int(0) + args.Int(1);
    if (method == "widen") return args.Long(0) + 1;
    if (method == "half") return args.Float(0) / 2;
    if (method == "twice") return args.Double(0) * 2;
    if (method == "echo") return args.String(0) + "!";
    if (method == "pass") return args.Object(0);
    return {};
  }
  // Taken when the listener is constructed, so it has to be created on the test's thread for
  // "main" and "other" to mean anything.
  std::thread::id mainThread = std::this_thread::get_id();
  Recorder calls;
  Recorder threads;
};

TEST_F(JavaProxyTest, JavaThreadCallsEveryMethodWithTypedArgumentsAndResults) {
  auto listener = std::make_shared<RecordingListener>();
  JObject proxy = engine::MakeJavaProxy(listener);
  const std::string answers =
      Driver().CallStatic<std::string>("callAll", "(Lcom/palvo/enginetest/Listener;)Ljava/lang/String;", proxy);
  // 1099511627777 is 2^40 + 1: widen received 2^40 and added one, so the long crossed in both
  // directions without losing its upper half.
  EXPECT_EQ(answers, "true|42|1099511627777|1.5|2.5|w\xC3\xB6rld \xF0\x9F\x98\x80!|passed|driver");
  EXPECT_THAT(listener->calls.Lines(), ::testing::ElementsAre("onEvent(3,x)", "decide", "add", "widen", "half",
                                                              "twice", "echo", "pass"));
  for (const std::string& t : listener->threads.Lines()) EXPECT_EQ(t, "other");
}

TEST_F(JavaProxyTest, ObjectMethodsAreAnsweredInJavaWithIdentity) {
  auto first = std::make_shared<RecordingListener>();
  JObject a = engine::MakeJavaProxy(first);
  // The second proxy comes from the function form, for the same interface, so identity is compared
  // between two different proxies.
  JObject b = engine::MakeJavaProxy(kListener, [](std::string_view, const ProxyArgs&) { return JavaValue{}; });
  const std::string identity = Driver().CallStatic<std::string>(
      "identity", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/String;", a, b);
  // The match stops at the # so that the test does not depend on what follows it.
  EXPECT_THAT(identity, ::testing::StartsWith("true|false|true|2|com.palvo.enginetest.Listener@native#"));
  EXPECT_TRUE(first->calls.Lines().empty());  // equals/hashCode/toString never reached C++
}

TEST_F(JavaProxyTest, NativeFailureBecomesJavaRuntimeExceptionAndIsLogged) {
  engine::LogCapture log;
  // The return type has to be spelled out: the body just throws, so the compiler would otherwise
  // deduce void.
  JObject proxy = engine::MakeJavaProxy(kListener, [](std::string_view method, const ProxyArgs&) -> JavaValue {
    throw std::runtime_error("handler broke in " + std::string(method));
  });
  const std::string result = Driver().CallStatic<std::string>(
      "echoCatching", "(Lcom/palvo/enginetest/Listener;Ljava/lang/String;)Ljava/lang/String;", proxy, "hi");
  EXPECT_THAT(result, HasSubstr("threw java.lang.RuntimeException"));
  EXPECT_THAT(result, HasSubstr("handler broke in echo"));
  ASSERT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
  EXPECT_THAT(log.Messages(engine::LogLevel::Error)[0],
              HasSubstr("Native proxy com.palvo.enginetest.Listener.echo failed: handler broke in echo"));
}

TEST_F(JavaProxyTest, ArgumentReadAsWrongTypeFailsTheJavaCall) {
  engine::LogCapture log;
  // Reading the String as an int throws inside the handler, so to_string never gets a value. The
  // message names boxed Java classes and counts arguments from 0.
  JObject proxy = engine::MakeJavaProxy(kListener, [](std::string_view, const ProxyArgs& args) -> JavaValue {
    return std::to_string(args.Int(0));  // echo(String) has a String, not an int
  });
  const std::string result = Driver().CallStatic<std::string>(
      "echoCatching", "(Lcom/palvo/enginetest/Listener;Ljava/lang/String;)Ljava/lang/String;", proxy, "hi");
  EXPECT_THAT(result, HasSubstr("proxy argument 0 is java.lang.String, not java.lang.Integer"));
  EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
}

TEST_F(JavaProxyTest, MissingResultsOfPrimitiveMethodsBecomeDefaults) {
  // An empty JavaValue stands in for each missing primitive result, giving false, 0 and 0.0, since
  // Java cannot unbox null. The int32 7 is widened to the long that Java expects.
  JObject proxy = engine::MakeJavaProxy(kListener, [](std::string_view method, const ProxyArgs&) -> JavaValue {
    if (method == "widen") return std::int32_t{7};  // an int where Java wants a long
    return {};
  });
  EXPECT_EQ(Driver().CallStatic<std::string>("primitives", "(Lcom/palvo/enginetest/Listener;)Ljava/lang/String;", proxy),
            "false|0|7|0.0");
}

TEST_F(JavaProxyTest, HandlerMayCallBackIntoJava) {
  // The handler enters Java again while the outer Java call is still waiting for its answer. The
  // nested echo returns "native+java", which then becomes the outer result.
  JObject proxy = engine::MakeJavaProxy(kListener, [](std::string_view, const ProxyArgs& args) -> JavaValue {
    return Fixture().CallStatic<std::string>("echo", "(Ljava/lang/String;)Ljava/lang/String;", args.String(0) + "+java");
  });
  EXPECT_EQ(Driver().CallStatic<std::string>("echoCatching",
                                             "(Lcom/palvo/enginetest/Listener;Ljava/lang/String;)Ljava/lang/String;",
                                             proxy, "native"),
            "native+java");
}

// Many Java threads at once: every call arrives exactly once, in each thread's order.
TEST_F(JavaProxyTest, StormOfJavaThreadsDeliversEveryCallOnceInOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 5000;
  std::mutex mutex;
  std::map<std::string, std::vector<int>> seen;
  // The number and the thread name are read from args before the lock is taken, so threads wait
  // for each other just during the map update. The first event from a thread creates its list.
  JObject proxy = engine::MakeJavaProxy(kListener, [&](std::string_view method, const ProxyArgs& args) -> JavaValue {
    if (method != "onEvent") return {};
    const int seq = args.Int(0);
    std::string thread = args.String(1);
    std::lock_guard lock(mutex);
    seen[thread].push_back(seq);
    return {};
  });
  const int failures =
      Driver().CallStatic<std::int32_t>("storm", "(Lcom/palvo/enginetest/Listener;II)I", proxy, kThreads, kPerThread);
  EXPECT_EQ(failures, 0);
  std::lock_guard lock(mutex);
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads));
  for (const auto& [thread, seqs] : seen) {
    SCOPED_TRACE(thread);
    ASSERT_EQ(seqs.size(), static_cast<std::size_t>(kPerThread));
    // Position i has to hold i, so a lost, doubled or reordered call fails here. Together with the
    // two size checks this accounts for 8 * 5000 = 40000 calls.
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seqs[i], i);
  }
}

TEST_F(JavaProxyTest, NotAnInterfaceIsRefusedAndLeavesNoSlot) {
  engine::LogCapture log;
  // One name is an existing class that is not an interface, the other does not exist at all; both
  // have to be refused with a JavaException.
  for (const char* name : {"com.palvo.enginetest.Fixture", "com.palvo.enginetest.NoSuchInterface"}) {
    SCOPED_TRACE(name);
    class Named : public engine::JavaInterface {
     public:
      explicit Named(const char* n) : JavaInterface(n) {}
      JavaValue Invoke(std::string_view, const ProxyArgs&) override { return {}; }
    };
    auto impl = std::make_shared<Named>(name);
    // The weak pointer is taken before the move. Afterwards the test owns nothing, so if it has
    // not expired, something else kept the object.
    std::weak_ptr<Named> watch = impl;
    EXPECT_THROW(engine::MakeJavaProxy(std::move(impl)), engine::JavaException);
    EXPECT_TRUE(watch.expired()) << "the registry kept an implementation Java never got";
  }
}

// The native side lives while Java holds the proxy and goes once Java has dropped it.
TEST_F(JavaProxyTest, NativeSideLivesAsLongAsJavaHoldsTheProxy) {
  auto listener = std::make_shared<RecordingListener>();
  std::weak_ptr<RecordingListener> watch = listener;
  {
    // Moving the listener in gives up the test's own reference, and the block's end drops the C++
    // handle to the proxy. From then on just the Java object stored by keep holds everything
    // alive.
    JObject proxy = engine::MakeJavaProxy(std::move(listener));
    Driver().CallStaticVoid("keep", "(Ljava/lang/Object;)V", proxy);
  }
  // At least one, not exactly one, because proxies from earlier tests may still be waiting for
  // garbage collection.
  EXPECT_GE(engine::LiveJavaProxyCount(), 1u);
  // Only Java holds it now: garbage collection must leave it working.
  Driver().CallStaticVoid("collectGarbage", "()V");
  EXPECT_EQ(Driver().CallStatic<std::string>("echoKept", "(Ljava/lang/String;)Ljava/lang/String;", "still"), "still!");
  ASSERT_FALSE(watch.expired());

  Driver().CallStaticVoid("forget", "()V");
  // Java does not promise when a dropped object is collected, so the loop asks repeatedly, with
  // short pauses for the cleanup to run. It ends as soon as the listener is gone and gives up
  // after 20 seconds, so a leak fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!watch.expired() && std::chrono::steady_clock::now() < deadline) {
    Driver().CallStaticVoid("collectGarbage", "()V");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(watch.expired()) << "the native implementation outlived the Java proxy";
}

}  // namespace
}  // namespace enginetest
