#pragma once
// The pieces of one guarded Java call that do not depend on the bridge: arguments turned into
// jvalues, and local references released when the call ends, so the main thread (which never
// returns to Java) does not collect them.
#include <jni.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/java/JObject.h"
#include "engine/java/JavaString.h"

namespace Palvo {

namespace bridge_detail {

/// Turns C++ arguments into jvalues; the Java strings made for them are deleted when this ends.
class CallArguments {
 public:
  explicit CallArguments(JNIEnv* env) : env_(env) {}
  ~CallArguments() {
    for (int i = 0; i < owned_count_; ++i) env_->DeleteLocalRef(owned_[i]);
  }
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;

  jvalue Convert(bool v) { jvalue j; j.z = v ? JNI_TRUE : JNI_FALSE; return j; }
  jvalue Convert(std::int32_t v) { jvalue j; j.i = v; return j; }
  jvalue Convert(std::int64_t v) { jvalue j; j.j = v; return j; }
  jvalue Convert(float v) { jvalue j; j.f = v; return j; }
  jvalue Convert(jobject v) { jvalue j; j.l = v; return j; }
  jvalue Convert(const engine::JObject& v) { return Convert(v.Get()); }
  // Without this a string literal would silently become a boolean.
  jvalue Convert(const char* v) { return Convert(std::string_view(v)); }
  jvalue Convert(const std::string& v) { return Convert(std::string_view(v)); }
  jvalue Convert(std::string_view v) {
    jstring text = engine::NewJavaString(env_, v);
    owned_[owned_count_++] = text;
    jvalue j;
    j.l = text;
    return j;
  }

  static constexpr int kMaxStrings = 8;

 private:
  JNIEnv* env_;
  std::array<jobject, kMaxStrings> owned_{};
  int owned_count_ = 0;
};

template <typename T>
constexpr std::size_t StringCount() {
  return std::is_convertible_v<const T&, std::string_view> ? 1 : 0;
}

/// Takes over a local reference for the rest of a scope.
class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  jobject Get() const { return ref_; }

 private:
  JNIEnv* env_;
  jobject ref_;
};

}  // namespace bridge_detail

}  // namespace Palvo
