/*
 * Registers the Matter loader and the core component types by calling their own registration
 * functions.
 */
#include "game/core/CoreComponents.h"

#include "game/core/AudioManager.h"
#include "game/core/AutoDestroy.h"
#include "game/core/Matter.h"
#include "game/core/aniState.h"

void RegisterCoreComponents() {
  RegisterMatterLoader();
  RegisterAudioManager();
  RegisterAutoDestroy();
  RegisterAniState();
}
