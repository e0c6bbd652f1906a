/*
 * Closes a level and leads back to the main page. ShowUI records a win before anything is shown,
 * then opens the panel with the variant, sound and reports that fit the result. Both buttons end
 * in BackToMainPage, which builds the next map from the level stored by then.
 */
#include "ui/panels/GameOverUI.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/LevelReport.h"
#include "sdk/manager/PLVSDKManager.h"

void BackToMainPage() {
  GameManager* manager = GameSet::instance().gameManager.get();
  if (!manager) return;
  manager->HideAllUI();
  if (manager->mainPageUI) manager->mainPageUI->ShowUI();
  manager->SetMapState();
}

void GameOverUI::ShowUI(bool isWin) {
  GameSet& game = GameSet::instance();
  game.canFight = false;
  // Kept because a win advances Level just below, while the reports further down need the level
  // that was played.
  const std::int32_t playedLevel = game.userData.Level;
  // Stored now, not at continue: the session may end on this panel.
  if (isWin) {
    game.userData.Level = LevelAfter(playedLevel);
    game.SaveUserData();
  }
  UIAni();
  // The panel is reused, so the variant of the previous result may still be active.
  if (winNode) winNode->SetActive(false);
  if (loseNode) loseNode->SetActive(false);
  game.PlayInsertAD(isWin ? Palvo::PLVIVAdPositionName::IV_Success : Palvo::PLVIVAdPositionName::IV_Fail);
  if (game.matter) PlayGameAudio(isWin ? game.matter->winAudio : game.matter->loseAudio);
  if (isWin && winNode) winNode->SetActive(true);
  if (!isWin && loseNode) loseNode->SetActive(true);
  if (LevelReport* report = GetComponent<LevelReport>()) report->Show(isWin, playedLevel);
  // Level counts from 0, so the first level is reported as 1.
  Palvo::PLVSDKManager::Instance().LevelEnd(playedLevel + 1,
                                             isWin ? Palvo::StageResult::StageSucc : Palvo::StageResult::StageFail);
}

void GameOverUI::WinBackToMainClick() {
  GameSet& game = GameSet::instance();
  if (game.matter) PlayGameAudio(game.matter->BtnAudio);
  BackToMainPage();
}

void GameOverUI::LoseBackToMainClick() {
  GameSet& game = GameSet::instance();
  if (game.matter) PlayGameAudio(game.matter->BtnAudio);
  BackToMainPage();
}
