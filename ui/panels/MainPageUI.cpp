/*
 * Opens the page between levels, filling its label and roster bar from the shared GameSet, and
 * hands button presses to the game manager. A step whose object is missing is skipped and the
 * others still run.
 */
#include "ui/panels/MainPageUI.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/roster/MonsterBarUI.h"

#include <string>

void MainPageUI::ShowUI() {
  UIAni();
  GameSet& game = GameSet::instance();
  if (game.gameManager && game.gameManager->monsterBarUI) game.gameManager->monsterBarUI->SetUIState(true);
  // The stored Level counts from 0, so a stored 4 is shown as "Level 5".
  if (levelLab) levelLab->text = "Level " + std::to_string(game.userData.Level + 1);
}

void MainPageUI::OpenSettingClick() {
  GameSet& game = GameSet::instance();
  if (game.matter) PlayGameAudio(game.matter->BtnAudio);
  if (game.gameManager && game.gameManager->settingUI) game.gameManager->settingUI->ShowUI();
}

void MainPageUI::StartGameClick() {
  GameSet& game = GameSet::instance();
  if (game.matter) PlayGameAudio(game.matter->BtnAudio);
  if (game.gameManager) game.gameManager->StartGame();
}
