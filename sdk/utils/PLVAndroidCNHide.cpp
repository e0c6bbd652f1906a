/*
 * Compares the SDK manager's channel with GooglePlay and switches the owning object on or off by
 * the result.
 */
#include "sdk/utils/PLVAndroidCNHide.h"

#include "engine/core/GameObject.h"
#include "sdk/manager/PLVSDKManager.h"

namespace Palvo {

void PLVAndroidCNHide::Awake() {
  const bool onGooglePlay = PLVSDKManager::Instance().GetChannel() == AppChannel::GooglePlay;
  gameObject().SetActive(onGooglePlay);
}

}  // namespace Palvo
