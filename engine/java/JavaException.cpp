#include "engine/java/JavaException.h"

#include "engine/core/Log.h"
#include "engine/java/JavaInternal.h"
#include "engine/java/JavaString.h"

namespace engine {

JavaException::JavaException(std::string message, std::string javaClass)
    : std::runtime_error(std::move(message)), javaClass_(std::move(javaClass)) {}

namespace {

// Calls `method` (returning a String) on `object`; "" when anything goes wrong. Any exception
// raised while describing an exception is cleared: there is nothing better to report.
std::string StringResult(JNIEnv* env, jobject object, jmethodID method) {
  if (!object || !method) return {};
  auto text = static_cast<jstring>(env->CallObjectMethod(object, method));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  std::string result;
  try {
    result = JavaStringToUtf8(env, text);
  } catch (const JavaException&) {
  }
  env->DeleteLocalRef(text);
  return result;
}

std::string StackTrace(JNIEnv* env, jthrowable error) {
  const detail::Jdk& jdk = detail::JdkCache();
  if (!jdk.stringWriterClass) return {};
  jobject writer = env->NewObject(jdk.stringWriterClass, jdk.stringWriterNew);
  if (env->ExceptionCheck() || !writer) {
    env->ExceptionClear();
    return {};
  }
  jobject printer = env->NewObject(jdk.printWriterClass, jdk.printWriterNew, writer);
  if (env->ExceptionCheck() || !printer) {
    env->ExceptionClear();
    return {};
  }
  env->CallVoidMethod(error, jdk.printStackTrace, printer);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  return StringResult(env, writer, jdk.objectToString);
}

struct Description {
  std::string text;       // Throwable.toString(): "java.lang.X: message"
  std::string className;  // "java.lang.X"
  std::string trace;      // printStackTrace output
};

// Takes and clears the pending exception, then describes it (in a frame of its own, so the
// describing calls leave no local references behind).
Description TakePending(JNIEnv* env) {
  jthrowable error = env->ExceptionOccurred();
  env->ExceptionClear();
  Description d;
  if (env->PushLocalFrame(16) != JNI_OK) {
    env->ExceptionClear();
    env->DeleteLocalRef(error);
    d.text = "unknown Java exception (no room to describe it)";
    return d;
  }
  d.className = detail::ClassNameOf(env, error);
  d.text = StringResult(env, error, detail::JdkCache().objectToString);
  if (d.text.empty()) {
    // toString itself threw (or gave nothing): say what we can from the class and message.
    const std::string message = StringResult(env, error, detail::JdkCache().throwableGetMessage);
    d.text = d.className.empty() ? "unknown Java exception" : d.className;
    if (!message.empty()) d.text += ": " + message;
  }
  d.trace = StackTrace(env, error);
  env->PopLocalFrame(nullptr);
  env->DeleteLocalRef(error);
  return d;
}

// The text followed by the trace's frames (its first line repeats the text).
std::string TextWithFrames(const Description& d) {
  std::string text = d.text;
  std::size_t firstBreak = d.trace.find('\n');
  if (firstBreak != std::string::npos && firstBreak + 1 < d.trace.size()) {
    std::string frames = d.trace.substr(firstBreak + 1);
    while (!frames.empty() && (frames.back() == '\n' || frames.back() == '\r')) frames.pop_back();
    text += "\n" + frames;
  }
  return text;
}

void LogDescription(std::string_view context, const Description& d) {
  Log::Error("Java exception in " + std::string(context) + ": " + TextWithFrames(d));
}

}  // namespace

void ThrowIfJavaException(JNIEnv* env, std::string_view context) {
  if (env->ExceptionCheck()) detail::ThrowPendingJavaException(env, context);
}

bool LogAndClearJavaException(JNIEnv* env, std::string_view context) {
  if (!env->ExceptionCheck()) return false;
  LogDescription(context, TakePending(env));
  return true;
}

std::string TakeJavaExceptionDescription(JNIEnv* env) {
  if (!env->ExceptionCheck()) return {};
  return TextWithFrames(TakePending(env));
}

namespace detail {

void ThrowPendingJavaException(JNIEnv* env, std::string_view context) {
  Description d = TakePending(env);
  LogDescription(context, d);
  throw JavaException(std::string(context) + ": " + d.text, d.className);
}

void ThrowPendingJavaExceptionUnlogged(JNIEnv* env) {
  Description d = TakePending(env);
  throw JavaException(TextWithFrames(d), d.className);
}

std::string ClassNameOf(JNIEnv* env, jobject object) {
  if (!object) return {};
  jclass cls = env->GetObjectClass(object);
  std::string name = StringResult(env, cls, JdkCache().classGetName);
  env->DeleteLocalRef(cls);
  return name;
}

}  // namespace detail
}  // namespace engine
