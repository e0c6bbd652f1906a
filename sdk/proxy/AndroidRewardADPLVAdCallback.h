#pragma once
// Implements com.palvo.plv.idal.IPLVRewardADCallback: the reward result, the failure to show
// and clicks reach the game on the main thread; the other events are only logged.
#include <cstdint>
#include <string>

#include "engine/java/JavaProxy.h"

namespace Palvo {

class AndroidRewardADPLVAdCallback : public engine::JavaInterface {
 public:
  static constexpr const char* kJavaInterface = "com.palvo.plv.idal.IPLVRewardADCallback";
  AndroidRewardADPLVAdCallback() : JavaInterface(kJavaInterface) {}
  /// Serves another interface name (an SDK version whose interface was renamed).
  explicit AndroidRewardADPLVAdCallback(std::string javaInterface)
      : JavaInterface(std::move(javaInterface)) {}

  void onClosed();
  /// Queued: the reward-click callback, every time (its slot stays).
  void onClicked();
  void onSkip();
  void onLoaded();
  void onLoadFail(std::int32_t code, const std::string& msg);
  void onShow();
  /// Queued: the show-failed callback once (the reward callback is not touched).
  void onShowFail(std::int32_t code, const std::string& msg);
  /// Queued with `isReward`: the reward callback once (the show-failed one is not touched).
  void onReward(const std::string& msg, std::int32_t code, bool isReward);

  engine::JavaValue Invoke(std::string_view method, const engine::ProxyArgs& args) override;
};

}  // namespace Palvo
