#pragma once
// SettingUI: sound and haptics toggles, the privacy-policy button and two level-skip buttons.
//
//   { "type": "SettingUI", "allUI": {...}, "bg": {...}, "audioOnNode": {...},
//     "audioOffNode": {...}, "shakeOnNode": {...}, "shakeOffNode": {...} }
//   buttons: "SettingUI.ChangeAudioClick", "SettingUI.ChangeShakeClick", "SettingUI.InFoClick",
//            "SettingUI.NextLevel", "SettingUI.LastLevel", "UI.CloseMe"
//
// The toggles change the record in memory only; it reaches storage with the next save. The
// button sound of the sound toggle plays before the toggle, so switching sound off still
// clicks. The level buttons move Level by one (never below 0), save, and go back to the main
// page with the new level's map.
#include "ui/panels/UI.h"

namespace engine {
class GameObject;
}

class SettingUI : public UI {
 public:
  engine::Ref<engine::GameObject> audioOnNode;
  engine::Ref<engine::GameObject> audioOffNode;
  engine::Ref<engine::GameObject> shakeOnNode;
  engine::Ref<engine::GameObject> shakeOffNode;

  using UI::ShowUI;
  void ShowUI() override;
  /// Shows the on or off node of each toggle as the settings are now.
  void SetUIState();

  void ChangeAudioClick();
  void ChangeShakeClick();
  void InFoClick();
  void NextLevel();
  void LastLevel();
};
