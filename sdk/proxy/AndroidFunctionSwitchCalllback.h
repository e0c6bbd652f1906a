#pragma once
// Implements com.palvo.plv.idal.GameFunctionSwitchCallback, handed to Java
// "setGameSwitchListener": each remotely switched function's state, run at once on the Java
// thread that reports it. The callback stays registered for every later result.
#include <string>

#include "engine/java/JavaProxy.h"

namespace Palvo {

class AndroidFunctionSwitchCalllback : public engine::JavaInterface {
 public:
  static constexpr const char* kJavaInterface = "com.palvo.plv.idal.GameFunctionSwitchCallback";
  AndroidFunctionSwitchCalllback() : JavaInterface(kJavaInterface) {}
  /// Serves another interface name (an SDK version whose interface was renamed).
  explicit AndroidFunctionSwitchCalllback(std::string javaInterface)
      : JavaInterface(std::move(javaInterface)) {}

  /// Direct: parses the key as a FunctionType member name (case-sensitive) and calls the
  /// function-switch callback with it. A key naming no member is logged and goes no further.
  void onFunctionSwitchResult(const std::string& _functionKey, bool _functionSwitch);

  engine::JavaValue Invoke(std::string_view method, const engine::ProxyArgs& args) override;
};

}  // namespace Palvo
