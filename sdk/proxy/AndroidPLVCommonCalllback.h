#pragma once
// Implements com.palvo.plv.idal.PLVCalllback: the SDK's common callback (for instance "online
// parameters fetched"), run at once on the Java thread that reports it.
#include <cstdint>
#include <string>

#include "engine/java/JavaProxy.h"

namespace Palvo {

class AndroidPLVCommonCalllback : public engine::JavaInterface {
 public:
  static constexpr const char* kJavaInterface = "com.palvo.plv.idal.PLVCalllback";
  AndroidPLVCommonCalllback() : JavaInterface(kJavaInterface) {}
  /// Serves another interface name (an SDK version whose interface was renamed).
  explicit AndroidPLVCommonCalllback(std::string javaInterface)
      : JavaInterface(std::move(javaInterface)) {}

  /// Direct: calls the common callback once with the code and message and empties its slot.
  void onCall(std::int32_t _code, const std::string& _msg);

  engine::JavaValue Invoke(std::string_view method, const engine::ProxyArgs& args) override;
};

}  // namespace Palvo
