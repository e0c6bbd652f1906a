#pragma once
// How the callback proxies hand a Java answer to the game, in one place:
//
//   Queue([] { RunOneShot(PLVSDKCallback::mInterAdCallback); });   // later, on the main thread
//   RunDirect("onCall", [&] { RunOneShot(PLVSDKCallback::mPLVCommonCallback, code, msg); });
//
// One-shot slots are emptied by an exchange *before* their callback runs: two answers racing
// for the slot cannot both run it, and a callback that starts a new request of the same kind
// keeps the callback it stored. Kept slots are read and stay filled.
#include <exception>
#include <functional>
#include <string_view>
#include <utility>

#include "sdk/callback/CallbackSlot.h"

namespace Palvo {

/// "True" or "False", the truth-value text of the SDK layer's log lines.
constexpr std::string_view BoolText(bool value) { return value ? "True" : "False"; }

/// Posts `action` to the main-thread dispatch queue: it runs once, on the main thread, in a
/// later frame, in posting order.
void Queue(std::function<void()> action);

/// Writes the error line for a game callback that threw (`what` may be null).
void ReportCallbackFailure(std::string_view callback, const char* what);

/// Runs `action` at once on the calling (Java) thread. A C++ exception from the game's
/// callback is written to the error log instead of travelling back to the Java caller.
template <typename Action>
void RunDirect(std::string_view callback, Action&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    ReportCallbackFailure(callback, e.what());
  } catch (...) {
    ReportCallbackFailure(callback, nullptr);
  }
}

/// Empties the slot and calls what it held, if anything.
template <typename Signature, typename... Args>
void RunOneShot(CallbackSlot<Signature>& slot, Args&&... args) {
  if (auto callback = slot.Take()) (*callback)(std::forward<Args>(args)...);
}

/// Calls what the slot holds, if anything; the slot keeps it.
template <typename Signature, typename... Args>
void RunKept(CallbackSlot<Signature>& slot, Args&&... args) {
  if (auto callback = slot.Load()) (*callback)(std::forward<Args>(args)...);
}

}  // namespace Palvo
