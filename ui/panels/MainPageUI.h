#pragma once
// MainPageUI: the page between levels: the level label, the roster bar in edit mode, the
// settings and start buttons.
//
//   { "type": "MainPageUI", "allUI": {...}, "bg": {...}, "levelLab": {"ref": ".../LevelLab"} }
//   buttons: "MainPageUI.OpenSettingClick", "MainPageUI.StartGameClick"
//
// ShowUI opens the panel, rebuilds the roster bar in edit mode and shows "Level " followed by
// the 1-based level (a new player sees "Level 1").
#include "ui/panels/UI.h"

namespace engine {
class Text;
}

class MainPageUI : public UI {
 public:
  engine::Ref<engine::Text> levelLab;

  using UI::ShowUI;
  void ShowUI() override;

  /// Button sound, then the settings panel.
  void OpenSettingClick();
  /// Button sound, then the game manager starts the level.
  void StartGameClick();
};
