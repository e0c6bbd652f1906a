/*
 * Tells the game when an interstitial is over, whether it was closed or could not be shown. Invoke
 * dispatches by method name through a compile-time table, and both endings meet in
 * DeliverInterstitialDone, the failed one with a reason text. A load failure is only logged and
 * does not release the waiting callback.
 */
#include "sdk/proxy/AndroidInterADPLVAdCallback.h"

#include "sdk/enums/PLVEnums.h"
#include "sdk/proxy/PLVProxyDelivery.h"
#include "sdk/proxy/PLVProxyMethods.h"
#include "sdk/proxy/PLVRequestOutcome.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

// Codes other than the two named ones get the general text, so there is a reason for every number.
// The results are string literals, so the pointer stays valid for a delivery that happens later.
const char* ShowFailReason(std::int32_t code) {
  switch (static_cast<AdShowFailCodeType>(code)) {
    case AdShowFailCodeType::AdIsReadyCannotShow:
      return "iv show failed - AdIsReadyCannotShow";
    case AdShowFailCodeType::AdIsNotReady:
      return "iv show failed - AdIsNotReady";
    default:
      return "iv show failed - AdShowFailReal";
  }
}

using Self = AndroidInterADPLVAdCallback;
constexpr auto kMethods = AdCallbackMethods<Self>();

}  // namespace

void AndroidInterADPLVAdCallback::onClosed() {
  PLVDebugger::LogDebug("onClosed");
  DeliverInterstitialDone("onClosed");
}

void AndroidInterADPLVAdCallback::onClicked() { PLVDebugger::LogDebug("onClicked"); }

void AndroidInterADPLVAdCallback::onSkip() { PLVDebugger::LogDebug("onSkip"); }

void AndroidInterADPLVAdCallback::onLoaded() { PLVDebugger::LogDebug("onLoaded"); }

void AndroidInterADPLVAdCallback::onLoadFail(std::int32_t, const std::string&) {
  PLVDebugger::LogDebug("onLoadFail");
}

void AndroidInterADPLVAdCallback::onShow() { PLVDebugger::LogDebug("onShow"); }

void AndroidInterADPLVAdCallback::onShowFail(std::int32_t code, const std::string&) {
  PLVDebugger::LogDebug("onShowFail");
  // The SDK's own message is dropped; only the code shapes the reason.
  DeliverInterstitialDone("onShowFail", ShowFailReason(code));
}

engine::JavaValue AndroidInterADPLVAdCallback::Invoke(std::string_view method,
                                                      const engine::ProxyArgs& args) {
  return DispatchProxyCall(*this, "AndroidInterADPLVAdCallback", kMethods, method, args);
}

}  // namespace Palvo
