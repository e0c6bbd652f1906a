/*
 * Lets Java call C++ objects through interface proxies. MakeJavaProxy stores the implementation in
 * a process-wide registry and gives the Java handler only a number, the handle. A Java call then
 * arrives in NativeInvoke, which looks the handle up, wraps the arguments in ProxyArgs, runs
 * Invoke and boxes the result; NativeRelease later empties the slot. The registry is shared by all
 * threads behind one mutex, which is not held while an implementation runs. RegisterProxyNatives
 * has to bind the two native functions before a proxy can be called.
 */
#include "engine/java/JavaProxy.h"

#include "engine/core/Log.h"
#include "engine/java/JavaInternal.h"
#include "engine/java/JavaString.h"
#include "engine/java/JavaVM.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {

constexpr const char* kHandlerClass = "com.palvo.engine.NativeInvocationHandler";

// Native implementations by handle. The Java handler keeps only the handle: slot index in the
// low half, the slot's generation in the high half, so a stale handle never reaches a newer
// occupant. Leaked on purpose: Java threads may call in while static destructors run.
struct ProxyRegistry {
  struct Slot {
    std::shared_ptr<JavaInterface> impl;
    // Starting at 1 keeps a first handle from being 0: slot 0 first gives 1 << 32 = 4294967296,
    // and after one release the same slot gives 8589934592.
    std::uint32_t generation = 1;
  };
  std::mutex mutex;
  std::vector<Slot> slots;
  // Indexes of emptied slots, reused last in, first out, before `slots` grows.
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;

  jlong Add(std::shared_ptr<JavaInterface> impl) {
    std::lock_guard lock(mutex);
    std::uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    }
    slots[index].impl = std::move(impl);
    ++live;
    // Widened to 64 bits before the shift, since shifting a 32-bit value by 32 is undefined. Slot
    // 3 in generation 2 becomes 0x200000003.
    return static_cast<jlong>((std::uint64_t(slots[index].generation) << 32) | index);
  }

  std::shared_ptr<JavaInterface> Get(jlong handle) {
    const auto index = static_cast<std::uint32_t>(std::uint64_t(handle) & 0xFFFFFFFFu);
    const auto generation = static_cast<std::uint32_t>(std::uint64_t(handle) >> 32);
    std::lock_guard lock(mutex);
    // The bounds test comes first because the handle is just a number from Java. After a release
    // the generation no longer matches, so an old handle gives null even when the slot has a new
    // occupant.
    if (index >= slots.size() || slots[index].generation != generation) return nullptr;
    // Returns a copy of the shared_ptr, so an implementation released on another thread stays
    // alive until the running call is done.
    return slots[index].impl;
  }

  // Returns the released implementation so that it is destroyed outside the lock.
  std::shared_ptr<JavaInterface> Remove(jlong handle) {
    const auto index = static_cast<std::uint32_t>(std::uint64_t(handle) & 0xFFFFFFFFu);
    const auto generation = static_cast<std::uint32_t>(std::uint64_t(handle) >> 32);
    std::lock_guard lock(mutex);
    // The test for an empty `impl` covers a free slot whose current generation happens to match.
    // Without it the index could enter `freeSlots` twice and two proxies would share one slot.
    if (index >= slots.size() || slots[index].generation != generation || !slots[index].impl)
      return nullptr;
    std::shared_ptr<JavaInterface> released = std::move(slots[index].impl);
    // Raised at release, not at reuse, so the old handle is dead from this moment on.
    ++slots[index].generation;
    freeSlots.push_back(index);
    --live;
    return released;
  }
};

ProxyRegistry& Registry() {
  static ProxyRegistry* registry = new ProxyRegistry();
  return *registry;
}

class FunctionInterface : public JavaInterface {
 public:
  FunctionInterface(std::string_view interfaceName, ProxyFunction function)
      : JavaInterface(std::string(interfaceName)), function_(std::move(function)) {}
  // An empty std::function is not refused at creation; calling it throws std::bad_function_call,
  // which NativeInvoke passes on to Java as a RuntimeException.
  JavaValue Invoke(std::string_view method, const ProxyArgs& args) override { return function_(method, args); }

 private:
  ProxyFunction function_;
};

// A local reference holding `value` boxed for Java (null for monostate).
jobject Box(JNIEnv* env, const JavaValue& value) {
  const detail::Jdk& jdk = detail::JdkCache();
  jobject boxed = nullptr;
  // The case numbers are the positions of the alternatives in JavaValue, so reordering or
  // inserting a type there means renumbering here.
  switch (value.index()) {
    case 0: return nullptr;
    case 1: boxed = env->CallStaticObjectMethod(jdk.booleanClass, jdk.booleanValueOf, jboolean(std::get<bool>(value))); break;
    case 2: boxed = env->CallStaticObjectMethod(jdk.integerClass, jdk.integerValueOf, jint(std::get<std::int32_t>(value))); break;
    case 3: boxed = env->CallStaticObjectMethod(jdk.longClass, jdk.longValueOf, jlong(std::get<std::int64_t>(value))); break;
    case 4: boxed = env->CallStaticObjectMethod(jdk.floatClass, jdk.floatValueOf, jfloat(std::get<float>(value))); break;
    case 5: boxed = env->CallStaticObjectMethod(jdk.doubleClass, jdk.doubleValueOf, jdouble(std::get<double>(value))); break;
    // Returns directly because NewJavaString already checks for a pending exception; the valueOf
    // calls share the check below the switch.
    case 6: return NewJavaString(env, std::get<std::string>(value));
    case 7: {
      const JObject& object = std::get<JObject>(value);
      // Java gets a fresh local reference, so the JObject can give up its own when `result` in
      // NativeInvoke is destroyed.
      return object ? env->NewLocalRef(object.Get()) : nullptr;
    }
  }
  if (env->ExceptionCheck()) detail::ThrowPendingJavaException(env, "boxing a proxy result");
  return boxed;
}

// Only marks the exception as pending; Java sees it once the native method returns, so callers
// return right after. If FindClass fails, the exception it raised is the one Java gets.
void ThrowToJava(JNIEnv* env, const std::string& message) {
  jclass runtime = env->FindClass("java/lang/RuntimeException");
  if (runtime) env->ThrowNew(runtime, message.c_str());
  env->DeleteLocalRef(runtime);
}

jobject JNICALL NativeInvoke(JNIEnv* env, jobject /*self: keeps the handler reachable*/, jlong handle,
                             jstring method, jobjectArray args) {
  // Looked up before the `try` and kept for the whole call: the handlers below need the interface
  // name, and the copy keeps the object alive. `name` is outside for the same reason.
  std::shared_ptr<JavaInterface> impl = Registry().Get(handle);
  std::string name;
  try {
    name = JavaStringToUtf8(env, method);
    if (!impl) {
      Log::Error("Java called " + name + " on a released native proxy");
      ThrowToJava(env, "native proxy released");
      return nullptr;
    }
    ProxyArgs proxyArgs(env, args);
    JavaValue result = impl->Invoke(name, proxyArgs);
    return Box(env, result);
  } catch (const std::exception& e) {
    const std::string where = (impl ? impl->InterfaceName() : std::string("?")) + "." + name;
    Log::Error("Native proxy " + where + " failed: " + e.what());
    // An exception that is already pending is left for Java to see, since JNI does not allow
    // FindClass or ThrowNew while one is pending.
    if (!env->ExceptionCheck()) ThrowToJava(env, where + ": " + e.what());
  } catch (...) {
    const std::string where = (impl ? impl->InterfaceName() : std::string("?")) + "." + name;
    Log::Error("Native proxy " + where + " failed with an unknown error");
    if (!env->ExceptionCheck()) ThrowToJava(env, where + ": unknown native error");
  }
  return nullptr;
}

void JNICALL NativeRelease(JNIEnv*, jclass, jlong handle) {
  // A handle that is unknown or already released gives null and nothing happens. Otherwise the
  // implementation is destroyed on this thread, unless a running call or other C++ code still
  // shares it.
  std::shared_ptr<JavaInterface> released = Registry().Remove(handle);
  released.reset();  // outside the registry lock
}

JClass HandlerClass() {
  // Looked up on first use. When Find throws, the static stays uninitialised and the next call
  // tries again.
  static JClass cls = JClass::Find(kHandlerClass);
  return cls;
}

}  // namespace

// --- ProxyArgs -------------------------------------------------------------------------------

ProxyArgs::ProxyArgs(JNIEnv* env, jobjectArray args)
    : env_(env), args_(args), size_(args ? static_cast<std::size_t>(env->GetArrayLength(args)) : 0) {}

// The caller has to delete the returned local reference. A null `args` array, which Java passes
// for a method without parameters, gives size 0, so each index is refused before the array is
// touched.
jobject ProxyArgs::Element(std::size_t index) const {
  if (index >= size_)
    throw JavaException("proxy argument " + std::to_string(index) + " asked, the call has " + std::to_string(size_));
  jobject element = env_->GetObjectArrayElement(args_, static_cast<jsize>(index));
  if (env_->ExceptionCheck()) detail::ThrowPendingJavaException(env_, "proxy argument");
  return element;
}

bool ProxyArgs::IsNull(std::size_t index) const {
  jobject element = Element(index);
  env_->DeleteLocalRef(element);
  // Only compares the pointer value with null; the deleted reference is not used.
  return element == nullptr;
}

namespace {

// Unboxes argument `index` of `args` with `getter` after checking it is a `boxClass`.
template <typename T, typename Getter>
T Unbox(JNIEnv* env, jobject element, std::size_t index, jclass boxClass, const char* javaType, Getter getter) {
  // Null is refused as well, since a primitive has no null, and nothing is widened: Long() on an
  // Integer throws "is java.lang.Integer, not java.lang.Long".
  if (!element || !env->IsInstanceOf(element, boxClass)) {
    // The class name must be read before the reference is deleted.
    const std::string actual = element ? detail::ClassNameOf(env, element) : std::string("null");
    env->DeleteLocalRef(element);
    throw JavaException("proxy argument " + std::to_string(index) + " is " + actual + ", not " + javaType);
  }
  T value = getter(element);
  env->DeleteLocalRef(element);
  if (env->ExceptionCheck()) detail::ThrowPendingJavaException(env, "unboxing a proxy argument");
  return value;
}

}  // namespace

// Element checks the range first, then Unbox takes over the reference. The four numeric readers
// below work the same way, each with its own box class and field.
bool ProxyArgs::Bool(std::size_t i) const {
  const auto& jdk = detail::JdkCache();
  return Unbox<bool>(env_, Element(i), i, jdk.booleanClass, "java.lang.Boolean",
                     [&](jobject o) { return env_->GetBooleanField(o, jdk.booleanField) == JNI_TRUE; });
}

std::int32_t ProxyArgs::Int(std::size_t i) const {
  const auto& jdk = detail::JdkCache();
  return Unbox<std::int32_t>(env_, Element(i), i, jdk.integerClass, "java.lang.Integer",
                             [&](jobject o) { return env_->GetIntField(o, jdk.integerField); });
}

std::int64_t ProxyArgs::Long(std::size_t i) const {
  const auto& jdk = detail::JdkCache();
  return Unbox<std::int64_t>(env_, Element(i), i, jdk.longClass, "java.lang.Long",
                             [&](jobject o) { return env_->GetLongField(o, jdk.longField); });
}

float ProxyArgs::Float(std::size_t i) const {
  const auto& jdk = detail::JdkCache();
  return Unbox<float>(env_, Element(i), i, jdk.floatClass, "java.lang.Float",
                      [&](jobject o) { return env_->GetFloatField(o, jdk.floatField); });
}

double ProxyArgs::Double(std::size_t i) const {
  const auto& jdk = detail::JdkCache();
  return Unbox<double>(env_, Element(i), i, jdk.doubleClass, "java.lang.Double",
                       [&](jobject o) { return env_->GetDoubleField(o, jdk.doubleField); });
}

std::string ProxyArgs::String(std::size_t i) const {
  jobject element = Element(i);
  // Null and an empty Java string both give ""; IsNull tells them apart.
  if (!element) return {};
  // The cast to jstring further down is valid only for a real String, so another CharSequence such
  // as a StringBuilder is refused here.
  if (!env_->IsInstanceOf(element, detail::JdkCache().stringClass)) {
    const std::string actual = detail::ClassNameOf(env_, element);
    env_->DeleteLocalRef(element);
    throw JavaException("proxy argument " + std::to_string(i) + " is " + actual + ", not java.lang.String");
  }
  std::string text;
  try {
    text = JavaStringToUtf8(env_, static_cast<jstring>(element));
  } catch (...) {
    env_->DeleteLocalRef(element);
    throw;
  }
  env_->DeleteLocalRef(element);
  return text;
}

// Checks the range but not the type, and passes a null element on to FromLocal as it is.
JObject ProxyArgs::Object(std::size_t i) const { return JObject::FromLocal(env_, Element(i)); }

// --- creation --------------------------------------------------------------------------------

JObject MakeJavaProxy(std::shared_ptr<JavaInterface> impl) {
  if (!impl) throw JavaException("MakeJavaProxy without an implementation");
  // Resolved before the registry is touched, so an unknown interface name throws without taking a
  // slot.
  JClass iface = JClass::Find(impl->InterfaceName());
  const std::string interfaceName = impl->InterfaceName();
  ProxyRegistry& registry = Registry();
  const jlong handle = registry.Add(std::move(impl));
  try {
    // The lookup of the handler class is inside the `try` too, so its failure also gives the slot
    // back.
    return HandlerClass().CallStatic<JObject>("create", "(Ljava/lang/Class;J)Ljava/lang/Object;",
                                              static_cast<jobject>(iface.Get()), std::int64_t{handle});
  } catch (...) {
    registry.Remove(handle);  // Java never got to hold it
    throw;
  }
}

JObject MakeJavaProxy(std::string_view interfaceName, ProxyFunction function) {
  return MakeJavaProxy(std::make_shared<FunctionInterface>(interfaceName, std::move(function)));
}

// Counts from Add to Remove, so a proxy Java has dropped still counts until its handler calls
// nativeRelease.
std::size_t LiveJavaProxyCount() {
  ProxyRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  return registry.live;
}

namespace detail {

std::string RegisterProxyNatives(JNIEnv* env) {
  JClass handler;
  try {
    // The first lookup of the helper class, made during set-up so that a wrong class path shows at
    // start. The exception becomes text because the set-up steps report errors as strings.
    handler = HandlerClass();
  } catch (const JavaException& e) {
    return std::string("the engine's Java helper is missing from the class path (") + e.what() + ")";
  }
  // OpenJDK's JNINativeMethod has non-const char pointers; the VM only reads them.
  JNINativeMethod methods[] = {
      {const_cast<char*>("nativeInvoke"),
       const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
       reinterpret_cast<void*>(&NativeInvoke)},
      {const_cast<char*>("nativeRelease"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&NativeRelease)},
  };
  // The 2 is the length of `methods`. Names and signatures must match the Java declarations
  // exactly, or the VM refuses the registration.
  if (env->RegisterNatives(handler.Get(), methods, 2) != JNI_OK) {
    // Called before the text is built because it also clears the exception, which would otherwise
    // break the next JNI call.
    const bool pending = LogAndClearJavaException(env, "RegisterNatives");
    return std::string("RegisterNatives failed for ") + kHandlerClass + (pending ? " (see the error log)" : "");
  }
  return {};
}

}  // namespace detail
}  // namespace engine
