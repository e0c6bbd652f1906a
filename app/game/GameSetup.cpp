#include "GameSetup.h"

#include "engine/audio/AudioSystem.h"
#include "game/GameComponents.h"

void SetUpEngineModules(bool headless) {
  RegisterEngineComponents();
  // A headless run has nobody to hear it; never open a sound device for it.
  if (headless) engine::AudioSystem::UseSilentBackend();
}

void SetUpGameModules() { RegisterGameComponents(); }
