/*
 * Delivers the answer about a user's origin from Java to the game. Invoke reaches onResult through
 * the table, which reads argument 0 as the organic flag and argument 1 as the source.
 */
#include "sdk/proxy/AndroidPLVUserSourceCalllback.h"

#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/proxy/PLVProxyDelivery.h"
#include "sdk/proxy/PLVProxyMethods.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

using Self = AndroidPLVUserSourceCalllback;
using Method = PLVProxyMethod<Self>;
constexpr std::array kMethods = {
    Method{"onResult", 2,
           [](Self& p, const engine::ProxyArgs& a) { p.onResult(a.Bool(0), a.String(1)); }},
};

}  // namespace

void AndroidPLVUserSourceCalllback::onResult(bool _isOrganic, const std::string& _userSource) {
  PLVDebugger::LogDebug("PLVCallback onCall, isOrganic : " + std::string(BoolText(_isOrganic)) +
                        " , userSource : " + _userSource);
  RunDirect("onResult", [&] {
    // The slot serves one answer; a later request needs its callback set again. The arguments are
    // captured by reference, so delivery must finish before onResult returns.
    RunOneShot(PLVSDKCallback::mPLVUserSourceCallback, _isOrganic, _userSource);
  });
}

engine::JavaValue AndroidPLVUserSourceCalllback::Invoke(std::string_view method,
                                                        const engine::ProxyArgs& args) {
  return DispatchProxyCall(*this, "AndroidPLVUserSourceCalllback", kMethods, method, args);
}

}  // namespace Palvo
