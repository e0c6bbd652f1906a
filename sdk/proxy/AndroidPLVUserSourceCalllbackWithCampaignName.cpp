/*
 * Delivers the user-source answer together with a campaign name from Java to the game. Invoke
 * matches onResult in the table, whose lambda unpacks the flag, source and campaign in that order,
 * and onResult logs them before running the callback.
 */
#include "sdk/proxy/AndroidPLVUserSourceCalllbackWithCampaignName.h"

#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/proxy/PLVProxyDelivery.h"
#include "sdk/proxy/PLVProxyMethods.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

using Self = AndroidPLVUserSourceCalllbackWithCampaignName;
using Method = PLVProxyMethod<Self>;
constexpr std::array kMethods = {
    Method{"onResult", 3,
           [](Self& p, const engine::ProxyArgs& a) {
             p.onResult(a.Bool(0), a.String(1), a.String(2));
           }},
};

}  // namespace

void AndroidPLVUserSourceCalllbackWithCampaignName::onResult(bool _isOrganic,
                                                             const std::string& _userSource,
                                                             const std::string& campaignName) {
  PLVDebugger::LogDebug("PLVCallback onCall, isOrganic : " + std::string(BoolText(_isOrganic)) +
                        " , userSource : " + _userSource + " , campaignName : " + campaignName);
  RunDirect("onResult", [&] {
    // This slot is separate from the one for the two-argument answer, so emptying it leaves a
    // callback waiting there untouched. The order of the two strings matters: both have the same
    // type, so the compiler would not notice a swap.
    RunOneShot(PLVSDKCallback::mPLVUserSourceCallbackWithCampaignName, _isOrganic, _userSource,
               campaignName);
  });
}

engine::JavaValue AndroidPLVUserSourceCalllbackWithCampaignName::Invoke(
    std::string_view method, const engine::ProxyArgs& args) {
  return DispatchProxyCall(*this, "AndroidPLVUserSourceCalllbackWithCampaignName", kMethods,
                           method, args);
}

}  // namespace Palvo
