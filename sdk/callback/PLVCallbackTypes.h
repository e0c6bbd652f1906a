#pragma once
// The callback types the game hands to the SDK layer. Any of them may be empty.
#include <functional>
#include <string>

#include "sdk/enums/PLVEnums.h"

namespace Palvo {

using PLVAction = std::function<void()>;
using PLVBoolAction = std::function<void(bool)>;
/// (isOrganic, userSource)
using PLVUserSourceAction = std::function<void(bool, const std::string&)>;
/// (isOrganic, userSource, campaignName)
using PLVUserSourceCampaignAction =
    std::function<void(bool, const std::string&, const std::string&)>;
using PLVFunctionSwitchAction = std::function<void(FunctionType, bool)>;
using PLVCommonCallbackAction = std::function<void(CommonCallbackCode, const std::string&)>;

}  // namespace Palvo
