#pragma once
// Makes the SDK layer's scene components known to the template and scene loader, so a scene
// may carry them: "PLVSDKManager" (the facade, found by PLVSDKManager::Instance() instead of
// being created) and "PLVAndroidCNHide" (its object shown only on the GooglePlay channel).
// Neither has fields. Safe to call more than once.

namespace Palvo {

void RegisterSdkComponents();

}  // namespace Palvo
