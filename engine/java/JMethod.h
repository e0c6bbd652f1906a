#pragma once
// A Java method resolved once: its class, name and signature checked and its method ID looked up
// when the handle is made, so a call costs the argument check and the JNI call itself.
//
//   const JMethod ready = JMethod::Resolve(sdk.Class(), "isRewardAdReady", "()Z");
//   bool isReady = ready.Call<bool>(sdk);
//   const JMethod parse = JMethod::ResolveStatic(JClass::Find("java.lang.Integer"),
//                                                "parseInt", "(Ljava/lang/String;)I");
//   std::int32_t seven = parse.CallStatic<std::int32_t>("7");
//
// Resolve throws JavaException for a malformed signature and for a method the class lacks (the
// NoSuchMethodError is logged first); TryResolve gives an empty handle for a missing method and
// logs nothing, for optional methods. Calls run the same path as JObject::Call (engine/java/
// JObject.h): the same argument and result types, the same check of them against the signature
// before anything reaches Java, the same clean-up of local references. An instance call's target
// must be an object of the class the handle was resolved on (checked in builds without NDEBUG).
//
// Failures: by default a Java exception is logged and thrown like any engine call. A handle made
// with JavaFailures::CallerReports logs nothing: the JavaException's text is the Java exception's
// description (its text and stack frames), for a caller that writes failures in its own form.
// Handles are cheap to copy and valid for the process; they may be used from any thread.
#include "engine/java/JObject.h"

#include <string>
#include <string_view>

namespace engine {

/// Who writes a call's Java exception to the log.
enum class JavaFailures : unsigned char { Logged, CallerReports };

class JMethod {
 public:
  JMethod() = default;
  /// The instance method `name` with `signature` of `cls`.
  static JMethod Resolve(const JClass& cls, std::string_view name, std::string_view signature,
                         JavaFailures failures = JavaFailures::Logged);
  /// The static method `name` with `signature` of `cls`.
  static JMethod ResolveStatic(const JClass& cls, std::string_view name, std::string_view signature,
                               JavaFailures failures = JavaFailures::Logged);
  /// Like Resolve, but a method the class lacks gives an empty handle and logs nothing.
  static JMethod TryResolve(const JClass& cls, std::string_view name, std::string_view signature,
                            JavaFailures failures = JavaFailures::Logged);

  /// Calls the instance method on `target`. Throws JavaException for an empty handle, a static
  /// method, a null target, arguments that do not fit the signature, or a Java exception.
  template <typename R = void, typename... A>
  R Call(const JObject& target, const A&... args) const {
    if (!target) detail::ThrowNullTarget(Description());
    return Run<R>(target.Get(), args...);
  }
  /// Calls the static method. Throws like Call.
  template <typename R = void, typename... A>
  R CallStatic(const A&... args) const {
    return Run<R>(nullptr, args...);
  }

  explicit operator bool() const noexcept { return method_ != nullptr; }
  bool IsStatic() const noexcept { return isStatic_; }
  /// "com.example.Class.name(signature)"; "an unresolved method" for an empty handle.
  const std::string& Description() const { return detail::MethodDescription(method_); }
  /// The class the method was resolved on (empty for an empty handle).
  JClass Class() const { return JClass(cls_); }
  /// The method ID (null for an empty handle).
  jmethodID Id() const noexcept;

 private:
  JMethod(detail::ClassData* cls, const detail::MethodInfo* method, bool isStatic, JavaFailures failures)
      : cls_(cls), method_(method), isStatic_(isStatic), callerReports_(failures == JavaFailures::CallerReports) {}
  static JMethod Make(const JClass& cls, bool isStatic, std::string_view name,
                      std::string_view signature, bool logMissing, JavaFailures failures);
  [[noreturn]] void ThrowWrongKind(bool callIsStatic) const;

  template <typename R, typename... A> R Run(jobject target, const A&... args) const {
    if (method_ && isStatic_ != (target == nullptr)) ThrowWrongKind(target == nullptr);
    const detail::CallArg packed[sizeof...(A) + 1] = {detail::MakeArg(args)...,
                                                      detail::CallArg{detail::JavaKind::Void, {}, {}}};
    detail::CallResult result;
    detail::InvokeMethod(cls_, method_, target, packed, sizeof...(A), detail::KindOf<R>(), result,
                         callerReports_);
    if constexpr (!std::is_void_v<R>) return detail::TakeResult<R>(result);
  }

  detail::ClassData* cls_ = nullptr;
  const detail::MethodInfo* method_ = nullptr;
  bool isStatic_ = false;
  bool callerReports_ = false;
};

}  // namespace engine
