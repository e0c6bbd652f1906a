#include "GameSetup.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "game/core/GameManager.h"
#include "game/core/WorldComponents.h"
#include "ui/panels/PanelComponents.h"
#include "ui/roster/RosterComponents.h"
#include "ui/touch/TouchComponents.h"
#include "ui/widgets/WidgetComponents.h"

void RegisterGameComponents() {
  RegisterWorldComponents();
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
