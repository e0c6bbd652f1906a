/*
 * Settles the game's requests by queueing an action that empties the request's slots on the main
 * thread and then calls what they held. The emptied slot is the only record that a request was
 * answered: no identifier is compared, so an answer counts for whichever request fills the slots
 * when its action runs.
 */
#include "sdk/proxy/PLVRequestOutcome.h"

#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/proxy/PLVProxyDelivery.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

void Dropped(const std::string& answer) {
  PLVDebugger::LogDebug(answer + " dropped: its request was already answered");
}

// Runs on the main thread: takes both rewarded slots, runs the one this outcome is for.
template <typename Run>
void TakeRewardRequest(const std::string& answer, Run run) {
  // Both slots are emptied before either is tested; a failure callback left behind could otherwise
  // be run by a later answer.
  auto reward = PLVSDKCallback::mRewardCallback.Take();
  auto failed = PLVSDKCallback::mRewardShowFailedCallback.Take();
  if (!reward && !failed) return Dropped(answer);
  // One of the two may still be empty, which is why each lambda checks its own callback before
  // calling it.
  run(reward, failed);
}

}  // namespace

void StoreRewardRequest(PLVBoolAction reward, PLVAction showFailed) {
  PLVSDKCallback::mRewardCallback.Store(std::move(reward));
  PLVSDKCallback::mRewardShowFailedCallback.Store(std::move(showFailed));
}

void DeliverRewardResult(bool granted, std::string answer) {
  Queue([granted, answer = std::move(answer)] {
    TakeRewardRequest(answer, [granted](const auto& reward, const auto&) {
      if (reward) (*reward)(granted);
    });
  });
}

void DeliverRewardShowFailed(std::string answer) {
  Queue([answer = std::move(answer)] {
    TakeRewardRequest(answer, [](const auto&, const auto& failed) {
      if (failed) (*failed)();
    });
  });
}

void DeliverInterstitialDone(std::string answer, std::string reason) {
  Queue([answer = std::move(answer), reason = std::move(reason)] {
    auto done = PLVSDKCallback::mInterAdCallback.Take();
    if (!done) return Dropped(answer);
    // The reason is logged before the callback runs, so it precedes any line the callback writes.
    if (!reason.empty()) PLVDebugger::LogDebug(reason);
    (*done)();
  });
}

void DeliverInitEnded(std::string answer) {
  Queue([answer = std::move(answer)] {
    auto ended = PLVSDKCallback::mInitCallback.Take();
    if (!ended) return Dropped(answer);
    (*ended)();
  });
}

}  // namespace Palvo
