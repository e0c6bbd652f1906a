#pragma once
// The outcomes of the game's requests that end in exactly one answer, delivered in one place
// whoever reports them: the callback proxies when the Java side answers, and the bridge when
// the Java call that made the request failed (so a game waiting for the answer never waits
// for ever).
//
//   rewarded advertisement   DeliverRewardResult(granted) | DeliverRewardShowFailed()
//   interstitial             DeliverInterstitialDone()    (closed, or failed to show)
//   initialisation           DeliverInitEnded()           (succeeded or failed)
//
// Each outcome is queued and decided on the main thread, in posting order, like every queued
// answer: the first outcome of a request takes every slot of that request at once (the reward
// and the failure slot together), so a later, contradictory answer of the same request — an
// SDK that reports onShowFail after onClosed of a rewarded advertisement that already granted
// — finds nothing to run and is dropped with one debug line. A callback that makes the next
// request of its kind stores that request's callbacks before the next queued answer is looked
// at, so that answer belongs to the new request.
#include <string>
#include <string_view>

#include "sdk/callback/PLVCallbackTypes.h"

namespace Palvo {

/// Fills both slots of a rewarded request (the native layer's ShowRewardAd).
void StoreRewardRequest(PLVBoolAction reward, PLVAction showFailed);

/// The reward answer of a rewarded advertisement; `answer` names it in the drop line.
void DeliverRewardResult(bool granted, std::string answer);
/// The rewarded advertisement could not be shown.
void DeliverRewardShowFailed(std::string answer);
/// The interstitial closed or could not be shown; `reason` (when not empty) is logged as a debug
/// line for a request that was still waiting, not for a dropped answer.
void DeliverInterstitialDone(std::string answer, std::string reason = {});
/// Initialisation ended, successfully or not.
void DeliverInitEnded(std::string answer);

}  // namespace Palvo
