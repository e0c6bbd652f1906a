#pragma once
// Implements com.palvo.plv.idal.IPLVProxyCallback, handed to Java "init": initialisation
// results and the SDK's pause/resume requests, all delivered on the main thread.
#include <string>

#include "engine/java/JavaProxy.h"

namespace Palvo {

class AndroidProxyCallback : public engine::JavaInterface {
 public:
  static constexpr const char* kJavaInterface = "com.palvo.plv.idal.IPLVProxyCallback";
  AndroidProxyCallback() : JavaInterface(kJavaInterface) {}
  /// Serves another interface name (an SDK version whose interface was renamed).
  explicit AndroidProxyCallback(std::string javaInterface)
      : JavaInterface(std::move(javaInterface)) {}

  /// Queued: calls the init callback once and empties its slot.
  void onInitSuccess();
  /// The same as onInitSuccess: the game is not told of the failure.
  void onInitFail();
  /// Queued: the focus callback with false.
  void onPause();
  /// Queued: the focus callback with true.
  void onResume();
  void pauseGame();
  void resumeGame();

  engine::JavaValue Invoke(std::string_view method, const engine::ProxyArgs& args) override;
};

}  // namespace Palvo
