#pragma once
// Implements com.palvo.plv.idal.IPLVAdCallback for banners: every event is only logged.
#include <cstdint>
#include <string>

#include "engine/java/JavaProxy.h"

namespace Palvo {

class AndroidBannerADPLVAdCallback : public engine::JavaInterface {
 public:
  static constexpr const char* kJavaInterface = "com.palvo.plv.idal.IPLVAdCallback";
  AndroidBannerADPLVAdCallback() : JavaInterface(kJavaInterface) {}
  /// Serves another interface name (an SDK version whose interface was renamed).
  explicit AndroidBannerADPLVAdCallback(std::string javaInterface)
      : JavaInterface(std::move(javaInterface)) {}

  void onClosed();
  void onClicked();
  void onSkip();
  void onLoaded();
  void onLoadFail(std::int32_t code, const std::string& msg);
  void onShow();
  void onShowFail(std::int32_t code, const std::string& msg);

  engine::JavaValue Invoke(std::string_view method, const engine::ProxyArgs& args) override;
};

}  // namespace Palvo
