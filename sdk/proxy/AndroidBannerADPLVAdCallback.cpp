#include "sdk/proxy/AndroidBannerADPLVAdCallback.h"

#include "sdk/proxy/PLVProxyMethods.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

std::string CodeAndMessage(std::int32_t code, const std::string& msg) {
  return ", code : " + std::to_string(code) + " , msg : " + msg;
}

using Self = AndroidBannerADPLVAdCallback;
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

void AndroidBannerADPLVAdCallback::onClosed() { PLVDebugger::LogDebug("onClosed"); }

void AndroidBannerADPLVAdCallback::onClicked() { PLVDebugger::LogDebug("onClicked"); }

void AndroidBannerADPLVAdCallback::onSkip() { PLVDebugger::LogDebug("onSkip"); }

void AndroidBannerADPLVAdCallback::onLoaded() { PLVDebugger::LogDebug("onLoaded"); }

void AndroidBannerADPLVAdCallback::onLoadFail(std::int32_t code, const std::string& msg) {
  PLVDebugger::LogDebug("onLoadFail" + CodeAndMessage(code, msg));
}

void AndroidBannerADPLVAdCallback::onShow() { PLVDebugger::LogDebug("onShow"); }

void AndroidBannerADPLVAdCallback::onShowFail(std::int32_t code, const std::string& msg) {
  PLVDebugger::LogDebug("onShowFail" + CodeAndMessage(code, msg));
}

engine::JavaValue AndroidBannerADPLVAdCallback::Invoke(std::string_view method,
                                                       const engine::ProxyArgs& args) {
  return DispatchProxyCall(*this, "AndroidBannerADPLVAdCallback", kMethods, method, args);
}

}  // namespace Palvo
