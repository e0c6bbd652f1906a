#include "GameSetup.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/ParticleSystem.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/GameManager.h"
#include "game/nav/RootMotionComponents.h"
#include "ui/panels/PanelComponents.h"
#include "ui/roster/RosterComponents.h"
#include "ui/touch/TouchComponents.h"
#include "ui/widgets/WidgetComponents.h"

void RegisterEngineComponents() {
  engine::RegisterUIComponents();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterAudioComponents();
  engine::RegisterParticleSystem();
  engine::RegisterNavComponents();
  engine::RegisterAnimComponents();
}

void RegisterGameComponents() {
  RegisterEngineComponents();
  RegisterRootMotionComponents();
  RegisterCoreComponents();
  RegisterBattleComponents();
  RegisterGameManager();
  RegisterPanelComponents();
  RegisterRosterComponents();
  RegisterTouchComponents();
  RegisterWidgetComponents();
}

void SetUpEngineModules(bool headless) {
  RegisterEngineComponents();
  // A headless run has nobody to hear it; never open a sound device for it, and keep no
  // record of its plays (nobody reads it, and it would grow for as long as the run lasts).
  if (headless) engine::AudioSystem::UseSilentBackend().SetRecording(false);
}

void SetUpGameModules() { RegisterGameComponents(); }
