/*
 * Calls each core registration in turn; it must run before a scene or template that names one of
 * these types is loaded.
 */
#include "game/core/CoreComponents.h"

#include "game/core/AudioManager.h"
#include "game/core/AutoDestroy.h"
#include "game/core/GameManager.h"
#include "game/core/Matter.h"
#include "game/core/aniState.h"
#include "ui/widgets/WidgetComponents.h"

void RegisterCoreComponents() {
  RegisterMatterLoader();
  RegisterGameManager();
  RegisterAudioManager();
  RegisterAutoDestroy();
  RegisterAniState();
  RegisterWidgetComponents();
}
