#pragma once
// A failure on the Java side of a call (a thrown Java exception, a missing class or method, a
// signature that does not fit the arguments) as a C++ exception. By the time it is thrown the
// Java exception has been cleared, so the next call works, and written to the error log (unless
// the call went through a JMethod whose caller reports failures itself, see JMethod.h).
#include <jni.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class JavaException : public std::runtime_error {
 public:
  /// `javaClass` is the Java exception's class ("java.lang.NoSuchMethodError"), empty for
  /// failures found on the C++ side (bad signature, no VM).
  JavaException(std::string message, std::string javaClass = {});
  const std::string& JavaClass() const { return javaClass_; }

 private:
  std::string javaClass_;
};

/// When a Java exception is pending: clears it, logs "Java exception in <context>: <text>"
/// with its stack trace, and throws JavaException. Otherwise returns.
void ThrowIfJavaException(JNIEnv* env, std::string_view context);

/// Clears a pending Java exception after logging it like ThrowIfJavaException, but does not
/// throw. Returns whether one was pending.
bool LogAndClearJavaException(JNIEnv* env, std::string_view context);

/// Clears a pending Java exception and returns its description for the caller to log: its
/// text ("java.lang.X: message") followed by the stack frames, one per line. An exception whose
/// own toString throws is described by its class and message. Empty when none was pending.
std::string TakeJavaExceptionDescription(JNIEnv* env);

}  // namespace engine
