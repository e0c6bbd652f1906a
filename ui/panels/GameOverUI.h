#pragma once
// GameOverUI: the panel that ends a level, in a won and a lost variant.
//
//   { "type": "GameOverUI", "allUI": {...}, "bg": {...}, "winNode": {"ref": ...},
//     "loseNode": {"ref": ...} }
//   buttons: "GameOverUI.WinBackToMainClick", "GameOverUI.LoseBackToMainClick"
//
// ShowUI(isWin), in order: monsters stop acting (canFight false); after a win Level advances
// and is saved (a session may end on this panel: closed, killed, or ended by the system during
// the interstitial, and the level stays won); the panel opens; both variants are hidden; an
// interstitial is requested (IV_Success / IV_Fail); the win or lose sound plays; the variant
// shows and, with a LevelReport beside the panel, says what happened in the level played; the
// level end is reported with the 1-based level that was played (StageSucc / StageFail).
// Neither button changes the record.
// Both then play the button sound, hide every panel, show the main page and rebuild the map.
#include "ui/panels/UI.h"

namespace engine {
class GameObject;
}

class GameOverUI : public UI {
 public:
  engine::Ref<engine::GameObject> winNode;
  engine::Ref<engine::GameObject> loseNode;

  using UI::ShowUI;
  void ShowUI(bool isWin) override;

  void WinBackToMainClick();
  void LoseBackToMainClick();
};

/// Hides every panel, shows the main page and builds the map of the current Level: the way
/// back to the main page after a level, and after a level skip.
void BackToMainPage();
