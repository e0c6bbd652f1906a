#pragma once
// Makes the demo screen known to the scene loader: the canvas and camera components, the
// component "PalvoSDKDemo" (field "nativeImage": a ref to an object with an Image), and every
// handler as a button action "PalvoSDKDemo.<handler>". Safe to call more than once.

namespace Palvo {

void RegisterSdkDemoComponents();

}  // namespace Palvo
