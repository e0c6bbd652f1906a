/*
 * Answers each operation at once from its arguments or a constant, keeping no state and calling no
 * Java.
 */
#include "sdk/bridge/PLVNativeInterfaceDefault.h"

namespace Palvo {

void PLVNativeInterfaceDefault::Init(std::function<void()> _initCallback) {
  // Runs before Init returns. The test is needed because calling an empty std::function throws
  // std::bad_function_call.
  if (_initCallback) _initCallback();
}

void PLVNativeInterfaceDefault::SetGameFocusListener(std::function<void(bool)>) {}

void PLVNativeInterfaceDefault::SetRewardClickListener(std::function<void()>) {}

std::string PLVNativeInterfaceDefault::GetChannel() { return {}; }

int PLVNativeInterfaceDefault::GetConfigInt(const std::string&, int _default) { return _default; }

std::string PLVNativeInterfaceDefault::GetConfigString(const std::string&,
                                                       const std::string& _default) {
  return _default;
}

bool PLVNativeInterfaceDefault::GetConfigBool(const std::string&, bool) { return false; }

}  // namespace Palvo
