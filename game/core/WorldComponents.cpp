/*
 * Registers component types by calling each module's own function in a fixed order, with
 * RegisterWorldComponents building on RegisterEngineComponents.
 */
#include "game/core/WorldComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/ParticleSystem.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/core/CoreComponents.h"
#include "game/nav/RootMotionComponents.h"

void RegisterEngineComponents() {
  engine::RegisterUIComponents();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterAudioComponents();
  engine::RegisterParticleSystem();
  engine::RegisterNavComponents();
  engine::RegisterAnimComponents();
}

// Goes through RegisterEngineComponents instead of listing the engine modules again, so a module
// added there reaches callers of either function.
void RegisterWorldComponents() {
  RegisterEngineComponents();
  RegisterRootMotionComponents();
  RegisterCoreComponents();
  RegisterBattleComponents();
}
