/*
 * Hands a code and message from Java to the game's common callback. Invoke reaches onCall through
 * the one-entry table, and onCall logs before it delivers.
 */
#include "sdk/proxy/AndroidPLVCommonCalllback.h"

#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/proxy/PLVProxyDelivery.h"
#include "sdk/proxy/PLVProxyMethods.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

using Self = AndroidPLVCommonCalllback;
using Method = PLVProxyMethod<Self>;
constexpr std::array kMethods = {
    Method{"onCall", 2, [](Self& p, const engine::ProxyArgs& a) { p.onCall(a.Int(0), a.String(1)); }},
};

}  // namespace

void AndroidPLVCommonCalllback::onCall(std::int32_t _code, const std::string& _msg) {
  PLVDebugger::LogDebug("PLVCallback onCall, code : " + std::to_string(_code) +
                        " , msg : " + _msg);
  RunDirect("onCall", [&] {
    // The cast checks no range, so a number without a named enumerator is passed on too.
    // RunOneShot empties the slot, so another call needs a newly set callback to reach the game.
    RunOneShot(PLVSDKCallback::mPLVCommonCallback, static_cast<CommonCallbackCode>(_code), _msg);
  });
}

engine::JavaValue AndroidPLVCommonCalllback::Invoke(std::string_view method,
                                                    const engine::ProxyArgs& args) {
  return DispatchProxyCall(*this, "AndroidPLVCommonCalllback", kMethods, method, args);
}

}  // namespace Palvo
