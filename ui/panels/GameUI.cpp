/*
 * Links the touch panel, the player and the indicators on the play panel. Input flows from the
 * touch panel through the stored handlers to the current player; the player's beam progress and
 * refused captures come back as events.
 */
#include "ui/panels/GameUI.h"

#include "engine/anim/Animation.h"
#include "engine/ui/Image.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/roster/MonsterBarUI.h"
#include "ui/touch/JoysticksPanel.h"

namespace {

// Null without a manager or a player, so each caller tests the result and input is dropped
// meanwhile.
Player* CurrentPlayer() {
  GameManager* manager = GameSet::instance().gameManager.get();
  return manager ? manager->player.get() : nullptr;
}

}  // namespace

GameUI::GameUI()
    : touchHandler_([](bool isOn) {
        if (Player* player = CurrentPlayer()) player->DealTouch(isOn);
      }),
      dragHandler_([](glm::vec2 drag) {
        if (Player* player = CurrentPlayer()) player->DealDrag(drag);
      }),
      cancelHandler_([] {
        if (Player* player = CurrentPlayer()) player->CancelTouch();
      }) {}

void GameUI::Awake() {
  GameEvents& events = GameSet::instance().events;
  // Subscribed once on waking and not in ShowUI, which runs at each showing and would add further
  // subscriptions.
  events.beamProgress.Subscribe(*this, [this](const BeamProgress& beam) {
    if (engine::Image* fill = bar.get()) fill->fillAmount = beam.progress;
  });
  events.captureRefused.Subscribe(*this, [this](Monster&) {
    if (engine::Animation* refused = errorAni.get()) refused->Play();
  });
}

void GameUI::ShowUI() {
  UIAni();
  GameSet& game = GameSet::instance();
  if (Player* player = CurrentPlayer()) player->crosshair = starUI;
  if (game.gameManager && game.gameManager->monsterBarUI) game.gameManager->monsterBarUI->SetUIState(false);
  if (touch) {
    // Assigned rather than added, so showing the panel again replaces the handlers.
    touch->OnTouchStart = touchHandler_;
    touch->UpdateDrag = dragHandler_;
    touch->OnTouchCancel = cancelHandler_;
  }
}
