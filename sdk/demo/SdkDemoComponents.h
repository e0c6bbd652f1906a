#pragma once
// Makes the demo screen's component types known to the scene loader ("PalvoSDKDemo").
// Safe to call more than once.

namespace Palvo {

void RegisterSdkDemoComponents();

}  // namespace Palvo
