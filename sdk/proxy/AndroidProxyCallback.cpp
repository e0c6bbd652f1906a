/*
 * Turns Java calls, which arrive as a method name with arguments, into work on the game's callback
 * slots. Invoke looks the name up in kMethods, and the matching entry calls the member of that
 * name, which writes a debug line and queues the delivery. Both init answers share a one-shot
 * slot, so the first one delivered empties it and a second finds nothing to run unless the slot
 * was refilled. The pause and resume calls share a kept slot and can repeat.
 */
#include "sdk/proxy/AndroidProxyCallback.h"

#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/proxy/PLVProxyDelivery.h"
#include "sdk/proxy/PLVProxyMethods.h"
#include "sdk/proxy/PLVRequestOutcome.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

void QueueFocus(bool focused) {
  // The slot is read when the queued action runs, not here, so a callback stored in the meantime
  // is the one called.
  Queue([focused] { RunKept(PLVSDKCallback::mGameFocusCallback, focused); });
}

using Method = PLVProxyMethod<AndroidProxyCallback>;
// An entry matches on its argument count as well: onPause sent with one argument is logged as an
// error and not run.
constexpr std::array kMethods = {
    Method{"onInitSuccess", 0, [](AndroidProxyCallback& p, const engine::ProxyArgs&) { p.onInitSuccess(); }},
    Method{"onInitFail", 0, [](AndroidProxyCallback& p, const engine::ProxyArgs&) { p.onInitFail(); }},
    Method{"onPause", 0, [](AndroidProxyCallback& p, const engine::ProxyArgs&) { p.onPause(); }},
    Method{"onResume", 0, [](AndroidProxyCallback& p, const engine::ProxyArgs&) { p.onResume(); }},
    Method{"pauseGame", 0, [](AndroidProxyCallback& p, const engine::ProxyArgs&) { p.pauseGame(); }},
    Method{"resumeGame", 0, [](AndroidProxyCallback& p, const engine::ProxyArgs&) { p.resumeGame(); }},
};

}  // namespace

void AndroidProxyCallback::onInitSuccess() {
  PLVDebugger::LogDebug("onInitSuccess in AndroidProxyCallback");
  DeliverInitEnded("onInitSuccess");
}

void AndroidProxyCallback::onInitFail() {
  PLVDebugger::LogDebug("onInitFail");
  DeliverInitEnded("onInitFail");
}

void AndroidProxyCallback::onPause() {
  PLVDebugger::LogDebug("onPause");
  QueueFocus(false);
}

void AndroidProxyCallback::onResume() {
  PLVDebugger::LogDebug("onResume");
  QueueFocus(true);
}

void AndroidProxyCallback::pauseGame() {
  PLVDebugger::LogDebug("pauseGame");
  QueueFocus(false);
}

void AndroidProxyCallback::resumeGame() {
  PLVDebugger::LogDebug("resumeGame");
  QueueFocus(true);
}

engine::JavaValue AndroidProxyCallback::Invoke(std::string_view method,
                                               const engine::ProxyArgs& args) {
  return DispatchProxyCall(*this, "AndroidProxyCallback", kMethods, method, args);
}

}  // namespace Palvo
