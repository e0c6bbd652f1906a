#pragma once
// C++ objects that implement Java interfaces. MakeJavaProxy returns a java.lang.reflect.Proxy
// whose invocation handler (com.palvo.engine.NativeInvocationHandler in the project's jar)
// forwards every interface method to Invoke() with the method's name and arguments. The Java
// side answers equals/hashCode/toString itself (identity semantics), so Invoke only sees
// interface methods.
//
//   class FocusListener : public engine::JavaInterface {
//    public:
//     FocusListener() : JavaInterface("com.palvo.plv.idal.IPLVProxyCallback") {}
//     engine::JavaValue Invoke(std::string_view method, const engine::ProxyArgs& args) override;
//   };
//   engine::JObject proxy = engine::MakeJavaProxy(std::make_shared<FocusListener>());
//
// Threads: Invoke runs on whichever Java thread calls the interface method, possibly several at
// once; the implementation decides what to hand to engine::MainThread. Lifetime: the native
// object is kept by a registry slot (the Java handler holds only the slot's handle) until the
// Java side has dropped the proxy and the handler was garbage collected. A C++ exception from
// Invoke is logged and reaches the Java caller as a RuntimeException; it never unwinds through
// the VM. A null result for a method with a primitive return type becomes false or 0.
#include "engine/java/JObject.h"

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// The result of an interface method as C++ value; monostate is Java null (or void).
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JObject>;

/// The arguments of one call, read with the Java types the interface declares
/// (int -> Int, boolean -> Bool, String -> String, ...). Reading an argument as the wrong type
/// or past the end throws JavaException. Valid only during the call.
class ProxyArgs {
 public:
  ProxyArgs(JNIEnv* env, jobjectArray args);
  std::size_t Size() const { return size_; }
  bool IsNull(std::size_t index) const;
  bool Bool(std::size_t index) const;
  std::int32_t Int(std::size_t index) const;
  std::int64_t Long(std::size_t index) const;
  float Float(std::size_t index) const;
  double Double(std::size_t index) const;
  /// A Java String argument as UTF-8 (null gives "").
  std::string String(std::size_t index) const;
  JObject Object(std::size_t index) const;

 private:
  jobject Element(std::size_t index) const;  // a local reference, or throws

  JNIEnv* env_;
  jobjectArray args_;
  std::size_t size_;
};

/// Base of every C++ implementation of a Java interface.
class JavaInterface {
 public:
  /// `interfaceName`: the Java interface's binary name, e.g. "com.palvo.plv.idal.PLVCalllback".
  explicit JavaInterface(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  virtual ~JavaInterface() = default;
  const std::string& InterfaceName() const { return interfaceName_; }
  /// Runs one interface method; called on Java threads.
  virtual JavaValue Invoke(std::string_view method, const ProxyArgs& args) = 0;

 private:
  std::string interfaceName_;
};

using ProxyFunction = std::function<JavaValue(std::string_view method, const ProxyArgs& args)>;

/// Creates the Java proxy object for `impl`. Throws JavaException (unknown interface, no VM).
JObject MakeJavaProxy(std::shared_ptr<JavaInterface> impl);
/// The same for a plain function.
JObject MakeJavaProxy(std::string_view interfaceName, ProxyFunction function);

/// Number of native implementations still held for Java (diagnostics and tests).
std::size_t LiveJavaProxyCount();

}  // namespace engine
