#pragma once
// Implements com.palvo.plv.idal.UserSourceCallback, handed to Java "getUserSource": whether the
// user is organic and where they came from, run at once on the Java thread that answers.
#include <string>

#include "engine/java/JavaProxy.h"

namespace Palvo {

class AndroidPLVUserSourceCalllback : public engine::JavaInterface {
 public:
  static constexpr const char* kJavaInterface = "com.palvo.plv.idal.UserSourceCallback";
  AndroidPLVUserSourceCalllback() : JavaInterface(kJavaInterface) {}
  /// Serves another interface name (an SDK version whose interface was renamed).
  explicit AndroidPLVUserSourceCalllback(std::string javaInterface)
      : JavaInterface(std::move(javaInterface)) {}

  /// Direct: calls the user-source callback once and empties its slot.
  void onResult(bool _isOrganic, const std::string& _userSource);

  engine::JavaValue Invoke(std::string_view method, const engine::ProxyArgs& args) override;
};

}  // namespace Palvo
