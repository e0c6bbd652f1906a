#include "GameModules.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/ParticleSystem.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "game/core/CoreComponents.h"
#include "game/nav/RootMotionComponents.h"
#include "ui/panels/InterfaceComponents.h"

#if __has_include("game/battle/BattleComponents.h")
#include "game/battle/BattleComponents.h"
#define UI_TESTS_HAVE_BATTLE 1
#endif

void RegisterGameModulesForTests() {
  engine::RegisterUIComponents();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterAudioComponents();
  engine::RegisterParticleSystem();
  engine::RegisterNavComponents();
  engine::RegisterAnimComponents();
  RegisterRootMotionComponents();
  RegisterCoreComponents();
#ifdef UI_TESTS_HAVE_BATTLE
  RegisterBattleComponents();
#endif
  RegisterInterfaceComponents();
}
