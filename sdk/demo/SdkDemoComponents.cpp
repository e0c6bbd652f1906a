#include "sdk/demo/SdkDemoComponents.h"

#include "engine/core/Template.h"
#include "sdk/demo/PalvoSDKDemo.h"

namespace Palvo {

void RegisterSdkDemoComponents() {
  if (!engine::ComponentRegistry::IsRegistered("PalvoSDKDemo"))
    engine::ComponentRegistry::Register<PalvoSDKDemo>("PalvoSDKDemo");
}

}  // namespace Palvo
