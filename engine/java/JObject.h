#pragma once
// Handles to Java classes and objects with typed calls.
//
//   JClass sdkClass = JClass::Find("com.palvo.plv.PLVProxyJava");
//   JObject sdk = sdkClass.CallStatic<JObject>("getInstance", "()Lcom/palvo/plv/PLVProxyJava;");
//   bool ready = sdk.Call<bool>("isRewardAdReady", "()Z");
//   sdk.CallVoid("showRewardAd", "(Ljava/lang/String;I)V", "RV_GetBox", -1);
//
// Arguments: bool, int32_t, int64_t, float, double, text (std::string, std::string_view,
// const char*), JObject, a raw jobject, nullptr. Results: void, bool, int32_t, int64_t, float,
// double, std::string (a null String gives ""), JObject. The signature is checked against the
// argument and result types before anything reaches Java; a mismatch, a missing method or a Java
// exception throws JavaException (the Java exception was logged and cleared first). Method IDs
// are looked up once per class, name and signature. Every call deletes the local references it
// made (converted texts, the result) before it returns.
// Handles may be used from any thread.
#include "engine/java/JavaException.h"

#include <jni.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class JClass;
class JObject;

namespace detail {

struct ClassData;   // one per Java class, lives for the process
struct MethodInfo;  // one per class, name and signature, lives with its class

enum class JavaKind : unsigned char { Void, Bool, Int, Long, Float, Double, String, Object };

struct CallArg {
  JavaKind kind;
  jvalue value;
  std::string_view text;  // for JavaKind::String
};

struct CallResult {
  jvalue value{};
  std::string text;
  jobject object = nullptr;  // a global reference, adopted by JObject
};

/// Calls by name: looks the method up (once per class, name and signature; a missing method is
/// logged and thrown), then InvokeMethod. `target` null means a static call on `cls`.
void Invoke(ClassData* cls, jobject target, std::string_view name, std::string_view signature,
            const CallArg* args, std::size_t count, JavaKind result, CallResult& out);
/// The one call path under every typed call: checks the arguments and the result against the
/// method's signature, converts texts, calls, and turns a Java exception into JavaException
/// (logged first unless `callerReports`). `method` null throws.
void InvokeMethod(ClassData* cls, const MethodInfo* method, jobject target, const CallArg* args,
                  std::size_t count, JavaKind result, CallResult& out, bool callerReports);
/// The method of `cls` with this name and signature, looked up once. A malformed signature
/// throws; a missing method throws after logging, or with `logMissing` false gives null.
const MethodInfo* ResolveMethod(ClassData* cls, bool isStatic, std::string_view name,
                                std::string_view signature, bool logMissing);
/// "com.example.Class.name(signature)".
const std::string& MethodDescription(const MethodInfo* method);
/// Runs a constructor; returns a global reference.
jobject Construct(ClassData* cls, std::string_view signature, const CallArg* args,
                  std::size_t count);
ClassData* ClassOf(jobject object);
[[noreturn]] void ThrowNullTarget(std::string_view name);

inline CallArg MakeArg(bool v) { CallArg a{JavaKind::Bool, {}, {}}; a.value.z = v ? JNI_TRUE : JNI_FALSE; return a; }
inline CallArg MakeArg(std::int32_t v) { CallArg a{JavaKind::Int, {}, {}}; a.value.i = v; return a; }
inline CallArg MakeArg(std::int64_t v) { CallArg a{JavaKind::Long, {}, {}}; a.value.j = v; return a; }
inline CallArg MakeArg(float v) { CallArg a{JavaKind::Float, {}, {}}; a.value.f = v; return a; }
inline CallArg MakeArg(double v) { CallArg a{JavaKind::Double, {}, {}}; a.value.d = v; return a; }
inline CallArg MakeArg(std::string_view v) { return CallArg{JavaKind::String, {}, v}; }
inline CallArg MakeArg(const std::string& v) { return CallArg{JavaKind::String, {}, v}; }
inline CallArg MakeArg(const char* v) { return CallArg{JavaKind::String, {}, v}; }
inline CallArg MakeArg(jobject v) { CallArg a{JavaKind::Object, {}, {}}; a.value.l = v; return a; }
inline CallArg MakeArg(std::nullptr_t) { CallArg a{JavaKind::Object, {}, {}}; a.value.l = nullptr; return a; }
CallArg MakeArg(const JObject& v);

template <typename R> constexpr JavaKind KindOf() {
  if constexpr (std::is_void_v<R>) return JavaKind::Void;
  else if constexpr (std::is_same_v<R, bool>) return JavaKind::Bool;
  else if constexpr (std::is_same_v<R, std::int32_t>) return JavaKind::Int;
  else if constexpr (std::is_same_v<R, std::int64_t>) return JavaKind::Long;
  else if constexpr (std::is_same_v<R, float>) return JavaKind::Float;
  else if constexpr (std::is_same_v<R, double>) return JavaKind::Double;
  else if constexpr (std::is_same_v<R, std::string>) return JavaKind::String;
  else if constexpr (std::is_same_v<R, JObject>) return JavaKind::Object;
  else static_assert(sizeof(R) == 0, "unsupported Java result type");
}

template <typename R> R TakeResult(CallResult& r);

template <typename R, typename... A>
R CallWith(ClassData* cls, jobject target, std::string_view name, std::string_view signature,
           const A&... args) {
  const CallArg packed[sizeof...(A) + 1] = {MakeArg(args)..., CallArg{JavaKind::Void, {}, {}}};
  CallResult result;
  Invoke(cls, target, name, signature, packed, sizeof...(A), KindOf<R>(), result);
  if constexpr (!std::is_void_v<R>) return TakeResult<R>(result);
}

}  // namespace detail

/// A Java class, found once by name through the engine's class loader (so also on natively
/// attached threads). Cheap to copy; the class stays loaded for the process.
class JClass {
 public:
  JClass() = default;
  /// "com.palvo.plv.PLVProxyJava" or "com/palvo/plv/PLVProxyJava". Throws JavaException when
  /// the class does not exist (the ClassNotFoundException is logged).
  static JClass Find(std::string_view name);
  /// Like Find, but a class that does not exist gives an empty handle and logs nothing (for
  /// asking which optional classes a class path holds).
  static JClass TryFind(std::string_view name);

  /// Calls a static method, e.g. CallStatic<int32_t>("parseInt", "(Ljava/lang/String;)I", "7").
  template <typename R = void, typename... A>
  R CallStatic(std::string_view name, std::string_view signature, const A&... args) const {
    return detail::CallWith<R>(Data(), nullptr, name, signature, args...);
  }
  /// CallStatic<void>.
  template <typename... A>
  void CallStaticVoid(std::string_view name, std::string_view signature, const A&... args) const {
    detail::CallWith<void>(Data(), nullptr, name, signature, args...);
  }
  /// Calls the constructor with `signature` (e.g. "(Ljava/lang/String;)V").
  template <typename... A> JObject New(std::string_view signature, const A&... args) const;

  /// The global reference (valid for the process); null for an empty handle.
  jclass Get() const;
  /// Binary name with dots.
  const std::string& Name() const;
  explicit operator bool() const { return data_ != nullptr; }
  /// One class is one handle value: equal handles name the same Java class.
  bool operator==(const JClass& other) const { return data_ == other.data_; }

  // Used by JObject and the call path.
  explicit JClass(detail::ClassData* data) : data_(data) {}
  detail::ClassData* Data() const;

 private:
  detail::ClassData* data_ = nullptr;
};

/// A Java object held by a global reference, released exactly once. Move-only; Clone() makes a
/// second reference.
class JObject {
 public:
  JObject() noexcept = default;
  /// Takes over a local reference: makes a global reference and deletes the local one.
  static JObject FromLocal(JNIEnv* env, jobject local);
  /// Makes a new global reference to any reference (the caller keeps its own).
  static JObject FromRef(jobject ref);
  /// Adopts a global reference made elsewhere.
  static JObject AdoptGlobal(jobject global) noexcept;

  ~JObject();
  JObject(JObject&& other) noexcept;
  JObject& operator=(JObject&& other) noexcept;
  JObject(const JObject&) = delete;
  JObject& operator=(const JObject&) = delete;

  /// A second global reference to the same object.
  JObject Clone() const;
  /// Releases the reference now (a no-op on an empty handle).
  void Reset() noexcept;

  /// Calls an instance method (looked up on the object's runtime class). Throws on a null handle.
  template <typename R = void, typename... A>
  R Call(std::string_view name, std::string_view signature, const A&... args) const {
    if (!ref_) detail::ThrowNullTarget(name);
    return detail::CallWith<R>(RuntimeClass(), ref_, name, signature, args...);
  }
  /// Call<void>.
  template <typename... A>
  void CallVoid(std::string_view name, std::string_view signature, const A&... args) const {
    Call<void>(name, signature, args...);
  }

  /// The global reference (owned by this handle; null when empty).
  jobject Get() const noexcept { return ref_; }
  /// False for an empty handle or a Java null.
  explicit operator bool() const noexcept { return ref_ != nullptr; }
  /// The object's class (the runtime class, not the static type it was obtained as).
  JClass Class() const { return JClass(RuntimeClass()); }
  /// Java identity (==), also for two different references to one object.
  bool IsSameObject(const JObject& other) const;
  bool IsInstanceOf(const JClass& cls) const;

 private:
  detail::ClassData* RuntimeClass() const;

  jobject ref_ = nullptr;
  mutable std::atomic<detail::ClassData*> class_{nullptr};
};

template <typename... A> JObject JClass::New(std::string_view signature, const A&... args) const {
  const detail::CallArg packed[sizeof...(A) + 1] = {detail::MakeArg(args)...,
                                                    detail::CallArg{detail::JavaKind::Void, {}, {}}};
  return JObject::AdoptGlobal(detail::Construct(Data(), signature, packed, sizeof...(A)));
}

namespace detail {
template <typename R> R TakeResult(CallResult& r) {
  if constexpr (std::is_same_v<R, bool>) return r.value.z == JNI_TRUE;
  else if constexpr (std::is_same_v<R, std::int32_t>) return r.value.i;
  else if constexpr (std::is_same_v<R, std::int64_t>) return r.value.j;
  else if constexpr (std::is_same_v<R, float>) return r.value.f;
  else if constexpr (std::is_same_v<R, double>) return r.value.d;
  else if constexpr (std::is_same_v<R, std::string>) return std::move(r.text);
  else if constexpr (std::is_same_v<R, JObject>) return JObject::AdoptGlobal(r.object);
}
}  // namespace detail

}  // namespace engine
