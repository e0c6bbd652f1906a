#include "sdk/bridge/PLVNativeInterface.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/java/JavaVM.h"
#include "sdk/bridge/PLVNativeInterfaceAndroid.h"
#include "sdk/bridge/PLVNativeInterfaceDefault.h"
#include "sdk/callback/PLVSDKCallback.h"

namespace Palvo {

namespace {

std::unique_ptr<PLVNativeInterface>& TheInstance() {
  // Leaked on purpose, like the registry: a Java thread may still reach the bridge at exit.
  static auto* instance = new std::unique_ptr<PLVNativeInterface>();
  return *instance;
}

#ifdef __ANDROID__
// The phone build always talks to the Java side; a failure to reach the SDK object reaches the
// caller and the next access tries again.
std::unique_ptr<PLVNativeInterface> CreateBridge() {
  return std::make_unique<PLVNativeInterfaceAndroid>();
}
#else
// On desktop the Java side is optional: without a VM or without the SDK's Java object the game
// runs on the stand-alone bridge, and says so once.
std::unique_ptr<PLVNativeInterface> CreateBridge() {
  const engine::JavaVMStartResult started = engine::JavaVM::Start();
  if (!started) {
    engine::Log::Warning("PLVNativeInterface: no Java VM (" + started.error +
                         "), the SDK runs without its Java side");
    return std::make_unique<PLVNativeInterfaceDefault>();
  }
  try {
    return std::make_unique<PLVNativeInterfaceAndroid>();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("PLVNativeInterface: no SDK Java object (") + e.what() +
                         "), the SDK runs without its Java side");
    return std::make_unique<PLVNativeInterfaceDefault>();
  }
}
#endif

}  // namespace

PLVNativeInterface& PLVNativeInterface::Instance() {
  std::unique_ptr<PLVNativeInterface>& instance = TheInstance();
  if (!instance) instance = CreateBridge();
  return *instance;
}

void PLVNativeInterface::SetInstance(std::unique_ptr<PLVNativeInterface> bridge) {
  TheInstance() = std::move(bridge);
}

void PLVNativeInterface::Init(std::function<void()> _initCallback) {
  PLVSDKCallback::SetInitCallback(std::move(_initCallback));
  SetKinroSDKVersion(KinroSDKVersion);
}

void PLVNativeInterface::SetGameFocusListener(std::function<void(bool)> _gameFocusAction) {
  PLVSDKCallback::SetGameFocusCallback(std::move(_gameFocusAction));
}

void PLVNativeInterface::SetRewardClickListener(std::function<void()> _rewardClickAction) {
  PLVSDKCallback::SetRewardClickCallback(std::move(_rewardClickAction));
}

}  // namespace Palvo
