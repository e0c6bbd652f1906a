/*
 * Registers the two component types under their scene names, each behind its own check, so a
 * repeated call leaves an existing registration untouched.
 */
#include "sdk/manager/SdkComponents.h"

#include "engine/core/Template.h"
#include "sdk/manager/PLVSDKManager.h"
#include "sdk/utils/PLVAndroidCNHide.h"

namespace Palvo {

void RegisterSdkComponents() {
  if (!engine::ComponentRegistry::IsRegistered("PLVSDKManager"))
    engine::ComponentRegistry::Register<PLVSDKManager>("PLVSDKManager");
  if (!engine::ComponentRegistry::IsRegistered("PLVAndroidCNHide"))
    engine::ComponentRegistry::Register<PLVAndroidCNHide>("PLVAndroidCNHide");
}

}  // namespace Palvo
