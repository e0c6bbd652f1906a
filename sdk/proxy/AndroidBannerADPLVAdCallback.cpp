/*
 * Records each ad event from Java as one debug line and passes nothing on to the game. Invoke
 * hands the method name and arguments to DispatchProxyCall with a compile-time table, through
 * which the matching member is reached. The class adds no state of its own, so the events may come
 * in any order.
 */
#include "sdk/proxy/AndroidBannerADPLVAdCallback.h"

#include "sdk/proxy/PLVProxyMethods.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

// Tail shared by both failure events: code 3 with "no fill" gives ", code : 3 , msg : no fill"
// after the event name.
std::string CodeAndMessage(std::int32_t code, const std::string& msg) {
  return ", code : " + std::to_string(code) + " , msg : " + msg;
}

using Self = AndroidBannerADPLVAdCallback;
constexpr auto kMethods = AdCallbackMethods<Self>();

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
