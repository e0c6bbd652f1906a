#pragma once
// Shared between the engine/java sources only: the cached JDK classes and method IDs, the
// class registry behind JClass, and the set-up steps Start runs once the VM exists.
#include "engine/java/JObject.h"

#include <jni.h>

#include <string>
#include <string_view>

namespace engine::detail {

/// Classes and method IDs of the JDK used by the wrappers themselves, resolved once at start.
struct Jdk {
  jclass objectClass = nullptr;
  jclass stringClass = nullptr;
  jclass classClass = nullptr;
  jmethodID objectToString = nullptr;
  jmethodID classGetName = nullptr;
  jmethodID classForName = nullptr;  // Class.forName(String, boolean, ClassLoader)

  jclass booleanClass = nullptr, integerClass = nullptr, longClass = nullptr;
  jclass floatClass = nullptr, doubleClass = nullptr;
  jmethodID booleanValueOf = nullptr, integerValueOf = nullptr, longValueOf = nullptr;
  jmethodID floatValueOf = nullptr, doubleValueOf = nullptr;
  // The boxes' own "value" fields: reading one is much cheaper than calling intValue().
  jfieldID booleanField = nullptr, integerField = nullptr, longField = nullptr;
  jfieldID floatField = nullptr, doubleField = nullptr;

  jclass hashMapClass = nullptr;
  jmethodID hashMapNew = nullptr;  // HashMap(int)
  jmethodID hashMapPut = nullptr;

  jclass throwableClass = nullptr, stringWriterClass = nullptr, printWriterClass = nullptr;
  jmethodID stringWriterNew = nullptr, printWriterNew = nullptr, printStackTrace = nullptr;
  jmethodID throwableGetMessage = nullptr;

  jobject classLoader = nullptr;  // every JClass::Find goes through this loader
};

/// A method looked up once, with its signature parsed: one code per parameter and for the result
/// (the JNI primitive codes; 'T' String, 'O' Object or CharSequence, 'L' any other reference).
struct MethodInfo {
  jmethodID id = nullptr;
  std::string params;
  char result = 0;
  bool isStatic = false;
  std::string where;  // "com.example.Class.name(signature)", for messages
};

/// Valid once JavaVM::Start or AdoptLoadedVM succeeded.
const Jdk& JdkCache();
/// Fills the cache (system classes through FindClass) and stores `classLoader` (a global ref).
/// Returns an error text, empty on success.
std::string InitJdkCache(JNIEnv* env, jobject classLoader);

/// Registers NativeInvocationHandler's native methods. Returns an error text, empty on success.
std::string RegisterProxyNatives(JNIEnv* env);

/// The Java class name of an object's class ("java.lang.String"); "" when unknown.
std::string ClassNameOf(JNIEnv* env, jobject object);

/// Turns the pending Java exception into a logged, cleared JavaException.
[[noreturn]] void ThrowPendingJavaException(JNIEnv* env, std::string_view context);
/// Clears the pending Java exception without logging it and throws JavaException whose text is
/// the exception's description (TakeJavaExceptionDescription), for a caller that writes its own
/// line.
[[noreturn]] void ThrowPendingJavaExceptionUnlogged(JNIEnv* env);

}  // namespace engine::detail
