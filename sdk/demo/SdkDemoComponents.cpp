/*
 * Registers the components and button actions that the demo scene refers to, so it has to run
 * before that scene is loaded, as SdkDemoSession::Open does.
 */
#include "sdk/demo/SdkDemoComponents.h"

#include <string>

#include "engine/core/Template.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIActions.h"
#include "engine/ui/UIComponents.h"
#include "sdk/demo/PalvoSDKDemo.h"

namespace Palvo {

void RegisterSdkDemoComponents() {
  engine::RegisterUIComponents();
  engine::RegisterRenderComponents();  // the scene's camera gives the screen its background
  // The two calls above run each time; this test keeps the demo component and its actions from
  // being registered twice.
  if (engine::ComponentRegistry::IsRegistered("PalvoSDKDemo")) return;
  engine::ComponentRegistry::Register<PalvoSDKDemo>(
      "PalvoSDKDemo", [](PalvoSDKDemo& demo, const engine::FieldReader& fields) {
        if (fields.Has("nativeImage")) demo.nativeImage = fields.Component<engine::Image>("nativeImage");
      });
  for (const auto& entry : PalvoSDKDemo::Handlers())
    engine::UIActions::Register<PalvoSDKDemo>("PalvoSDKDemo." + std::string(entry.name), entry.handler);
}

}  // namespace Palvo
