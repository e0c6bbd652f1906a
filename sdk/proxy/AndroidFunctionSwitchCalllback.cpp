/*
 * Passes a function's on or off state from Java to the game's registered callback. Invoke finds
 * the handler through the table, the handler turns the text key into a FunctionType, and only a
 * recognised key reaches the callback.
 */
#include "sdk/proxy/AndroidFunctionSwitchCalllback.h"

#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/enums/EnumText.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/proxy/PLVProxyDelivery.h"
#include "sdk/proxy/PLVProxyMethods.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

using Self = AndroidFunctionSwitchCalllback;
using Method = PLVProxyMethod<Self>;
constexpr std::array kMethods = {
    Method{"onFunctionSwitchResult", 2,
           [](Self& p, const engine::ProxyArgs& a) {
             p.onFunctionSwitchResult(a.String(0), a.Bool(1));
           }},
};

}  // namespace

void AndroidFunctionSwitchCalllback::onFunctionSwitchResult(const std::string& _functionKey,
                                                            bool _functionSwitch) {
  const std::optional<FunctionType> function = ParseEnum<FunctionType>(_functionKey);
  if (!function) {
    PLVDebugger::LogWarning("onFunctionSwitchResult: no function is called " + _functionKey);
    return;
  }
  // The early return above is what makes dereferencing the parsed value valid here. The lambda
  // captures locals by reference, so it must run before this method returns. RunKept is used
  // instead of RunOneShot because further results need the same callback.
  RunDirect("onFunctionSwitchResult", [&] {
    RunKept(PLVSDKCallback::mFunctionSwitchCalllback, *function, _functionSwitch);
  });
}

engine::JavaValue AndroidFunctionSwitchCalllback::Invoke(std::string_view method,
                                                         const engine::ProxyArgs& args) {
  return DispatchProxyCall(*this, "AndroidFunctionSwitchCalllback", kMethods, method, args);
}

}  // namespace Palvo
