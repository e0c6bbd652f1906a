/*
 * Click handlers edit the user record inside GameSet directly; the panel keeps no copy of it.
 * SetUIState redraws both toggles from that record, when the panel opens and after each flip, so
 * the icons cannot drift from the stored values. The level buttons change the same record but save
 * it before they return to the main page.
 */
#include "ui/panels/SettingUI.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "sdk/manager/PLVSDKManager.h"
#include "ui/panels/GameOverUI.h"

namespace {

void PlayButton() {
  if (const auto& matter = GameSet::instance().matter) PlayGameAudio(matter->BtnAudio);
}

void Show(const engine::Ref<engine::GameObject>& node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

void SettingUI::ShowUI() {
  UIAni();
  SetUIState();
}

// Hides all four nodes before showing one of each pair, so the result does not depend on what was
// visible before.
void SettingUI::SetUIState() {
  Show(audioOnNode, false);
  Show(audioOffNode, false);
  Show(shakeOnNode, false);
  Show(shakeOffNode, false);
  const SetData& settings = GameSet::instance().userData.setData;
  Show(settings.music ? audioOnNode : audioOffNode, true);
  Show(settings.shake ? shakeOnNode : shakeOffNode, true);
}

void SettingUI::ChangeAudioClick() {
  PlayButton();
  SetData& settings = GameSet::instance().userData.setData;
  settings.music = !settings.music;
  SetUIState();
  // Comes after the flip, so whatever it reads from the record is already the new value.
  if (GameManager* manager = GameSet::instance().gameManager.get()) manager->SetBGMState();
}

void SettingUI::ChangeShakeClick() {
  PlayButton();
  SetData& settings = GameSet::instance().userData.setData;
  settings.shake = !settings.shake;
  SetUIState();
}

void SettingUI::InFoClick() {
  PlayButton();
  Palvo::PLVSDKManager::Instance().OpenPolicyPop();
}

void SettingUI::NextLevel() {
  GameSet& game = GameSet::instance();
  game.userData.Level = LevelAfter(game.userData.Level);
  game.SaveUserData();
  PlayButton();
  BackToMainPage();
}

void SettingUI::LastLevel() {
  GameSet& game = GameSet::instance();
  game.userData.Level -= 1;
  // At level 0 the step gives -1, which is put back to 0; the save and the return to the main page
  // still happen.
  if (game.userData.Level < 0) game.userData.Level = 0;
  game.SaveUserData();
  PlayButton();
  BackToMainPage();
}
