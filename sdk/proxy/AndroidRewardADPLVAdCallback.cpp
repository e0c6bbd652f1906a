/*
 * Receives the events of a rewarded advertisement from Java and passes on those the game acts on.
 * Invoke picks the entry in kMethods, which unpacks the arguments and calls the member. onReward
 * and onShowFail each settle the whole request through PLVRequestOutcome, so after one of them the
 * other is dropped as long as no new request has been stored. A click leaves the request open, and
 * the remaining events end at the log.
 */
#include "sdk/proxy/AndroidRewardADPLVAdCallback.h"

#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/proxy/PLVProxyDelivery.h"
#include "sdk/proxy/PLVProxyMethods.h"
#include "sdk/proxy/PLVRequestOutcome.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

constexpr std::string_view kPrefix = "AndroidRewardADPLVAdCallback ";

void Log(std::string_view event) { PLVDebugger::LogDebug(std::string(kPrefix) + std::string(event)); }

// Code 3 with the message "busy" gives ", code : 3 , msg : busy", ready to follow the event name.
std::string CodeAndMessage(std::int32_t code, const std::string& msg) {
  return ", code : " + std::to_string(code) + " , msg : " + msg;
}

using Self = AndroidRewardADPLVAdCallback;
using Method = PLVProxyMethod<Self>;
// The seven shared entries come first and onReward is appended, so the array has eight; its size
// is worked out at compile time.
constexpr auto kMethods = WithMethods(AdCallbackMethods<Self>(),
                                      Method{"onReward", 3, [](Self& p, const engine::ProxyArgs& a) {
                                               // Here the message precedes the code, the reverse of
                                               // onLoadFail and onShowFail; the indexes must keep
                                               // to that order.
                                               p.onReward(a.String(0), a.Int(1), a.Bool(2));
                                             }});

}  // namespace

void AndroidRewardADPLVAdCallback::onClosed() { Log("onClosed"); }

void AndroidRewardADPLVAdCallback::onClicked() {
  Log("onClicked");
  Queue([] { RunKept(PLVSDKCallback::mRewardClickCallback); });
}

void AndroidRewardADPLVAdCallback::onSkip() { Log("onSkip"); }

void AndroidRewardADPLVAdCallback::onLoaded() { Log("onLoaded"); }

void AndroidRewardADPLVAdCallback::onLoadFail(std::int32_t code, const std::string& msg) {
  Log("onLoadFail" + CodeAndMessage(code, msg));
}

void AndroidRewardADPLVAdCallback::onShow() { Log("onShow"); }

void AndroidRewardADPLVAdCallback::onShowFail(std::int32_t code, const std::string& msg) {
  Log("onShowFail" + CodeAndMessage(code, msg));
  // The code and message stop at the log line above, as the game's callback takes no arguments.
  DeliverRewardShowFailed(std::string(kPrefix) + "onShowFail");
}

void AndroidRewardADPLVAdCallback::onReward(const std::string& msg, std::int32_t code,
                                            bool isReward) {
  PLVDebugger::LogDebug("onReward, msg : " + msg + " , code : " + std::to_string(code) +
                        " , isReward : " + std::string(BoolText(isReward)));
  DeliverRewardResult(isReward, std::string(kPrefix) + "onReward");
}

engine::JavaValue AndroidRewardADPLVAdCallback::Invoke(std::string_view method,
                                                       const engine::ProxyArgs& args) {
  return DispatchProxyCall(*this, "AndroidRewardADPLVAdCallback", kMethods, method, args);
}

}  // namespace Palvo
