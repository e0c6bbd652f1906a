#pragma once
// Implements com.palvo.plv.idal.IPLVAdCallback for interstitials (and video): closing and
// failing to show both release the game's waiting interstitial callback on the main thread;
// the other events are only logged.
#include <cstdint>
#include <string>

#include "engine/java/JavaProxy.h"

namespace Palvo {

class AndroidInterADPLVAdCallback : public engine::JavaInterface {
 public:
  static constexpr const char* kJavaInterface = "com.palvo.plv.idal.IPLVAdCallback";
  AndroidInterADPLVAdCallback() : JavaInterface(kJavaInterface) {}
  /// Serves another interface name (an SDK version whose interface was renamed).
  explicit AndroidInterADPLVAdCallback(std::string javaInterface)
      : JavaInterface(std::move(javaInterface)) {}

  /// Queued: calls the interstitial callback once and empties its slot.
  void onClosed();
  void onClicked();
  void onSkip();
  void onLoaded();
  void onLoadFail(std::int32_t code, const std::string& msg);
  void onShow();
  /// Logs which failure the code names, then behaves as onClosed.
  void onShowFail(std::int32_t code, const std::string& msg);

  engine::JavaValue Invoke(std::string_view method, const engine::ProxyArgs& args) override;
};

}  // namespace Palvo
