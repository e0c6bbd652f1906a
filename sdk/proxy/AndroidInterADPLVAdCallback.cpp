#include "sdk/proxy/AndroidInterADPLVAdCallback.h"

#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/proxy/PLVProxyDelivery.h"
#include "sdk/proxy/PLVProxyMethods.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

void QueueInterstitialDone() {
  Queue([] { RunOneShot(PLVSDKCallback::mInterAdCallback); });
}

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
using Method = PLVProxyMethod<Self>;
constexpr std::array kMethods = {
    Method{"onClosed", 0, [](Self& p, const engine::ProxyArgs&) { p.onClosed(); }},
    Method{"onClicked", 0, [](Self& p, const engine::ProxyArgs&) { p.onClicked(); }},
    Method{"onSkip", 0, [](Self& p, const engine::ProxyArgs&) { p.onSkip(); }},
    Method{"onLoaded", 0, [](Self& p, const engine::ProxyArgs&) { p.onLoaded(); }},
    Method{"onLoadFail", 2,
           [](Self& p, const engine::ProxyArgs& a) { p.onLoadFail(a.Int(0), a.String(1)); }},
    Method{"onShow", 0, [](Self& p, const engine::ProxyArgs&) { p.onShow(); }},
    Method{"onShowFail", 2,
           [](Self& p, const engine::ProxyArgs& a) { p.onShowFail(a.Int(0), a.String(1)); }},
};

}  // namespace

void AndroidInterADPLVAdCallback::onClosed() {
  PLVDebugger::LogDebug("onClosed");
  QueueInterstitialDone();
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
  PLVDebugger::LogDebug(ShowFailReason(code));
  QueueInterstitialDone();
}

engine::JavaValue AndroidInterADPLVAdCallback::Invoke(std::string_view method,
                                                      const engine::ProxyArgs& args) {
  return DispatchProxyCall(*this, "AndroidInterADPLVAdCallback", kMethods, method, args);
}

}  // namespace Palvo
