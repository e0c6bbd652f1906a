/*
 * Copies a C++ string map into a new java.util.HashMap and returns it as a JObject on a global
 * reference. Both overloads run one template, which takes the calling thread's env and the cached
 * HashMap IDs, so the VM must be up first. A failed step ends the copy with a JavaException.
 */
#include "engine/java/JavaMap.h"

#include "engine/java/JavaInternal.h"
#include "engine/java/JavaString.h"
#include "engine/java/JavaVM.h"
#include "engine/java/LocalFrame.h"

namespace engine {

namespace {

template <typename Map> JObject BuildHashMap(const Map& entries) {
  JNIEnv* env = JavaVM::Env();
  const detail::Jdk& jdk = detail::JdkCache();
  LocalFrame frame(env, 8);
  // Room for every entry at the default load factor, so the map never rehashes while filling.
  const auto capacity = static_cast<jint>(entries.size() * 4 / 3 + 1);
  // For 12 entries the capacity is 17, which HashMap rounds up to 32 buckets, enough for 24
  // entries before it grows.
  jobject map = env->NewObject(jdk.hashMapClass, jdk.hashMapNew, capacity);
  if (env->ExceptionCheck() || !map) detail::ThrowPendingJavaException(env, "new HashMap");
  for (const auto& [key, value] : entries) {
    // Keys that differ only in ill-formed bytes meet here: the single bytes FF and FE both become
    // U+FFFD, and the later put replaces the earlier value.
    jstring javaKey = NewJavaString(env, key);
    jstring javaValue = NewJavaString(env, value);
    jobject previous = env->CallObjectMethod(map, jdk.hashMapPut, javaKey, javaValue);
    if (env->ExceptionCheck()) detail::ThrowPendingJavaException(env, "HashMap.put");
    // Freed per entry, so the loop holds at most three references besides the map, whatever its
    // size.
    env->DeleteLocalRef(previous);
    env->DeleteLocalRef(javaValue);
    env->DeleteLocalRef(javaKey);
  }
  return JObject::AdoptGlobal(env->NewGlobalRef(map));
}

}  // namespace

JObject NewJavaHashMap(const std::map<std::string, std::string>& entries) { return BuildHashMap(entries); }

JObject NewJavaHashMap(const std::unordered_map<std::string, std::string>& entries) {
  return BuildHashMap(entries);
}

}  // namespace engine
