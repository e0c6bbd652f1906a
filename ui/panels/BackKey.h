#pragma once
// BackKey: what the back key does (Android's back button; Escape on desktop), read every frame
// from engine::Keys. On the game manager's object:
//
//   { "type": "BackKey" }
//
// In order of what is on top:
//  - the game-over panel: its continue button (won: WinBackToMainClick, lost:
//    LoseBackToMainClick);
//  - the settings panel: closes it (CloseMe);
//  - during a level: opens the settings panel and holds the game (time scale 0) until that
//    panel is gone, however it goes (closed, or a level button that returns to the main page);
//  - on the main page: the first press shows the toast "BackAgainToLeave", a second one within
//    kLeaveSeconds leaves the game (Application::Quit), as phone games confirm leaving.
// Main thread only.
#include "engine/core/Component.h"

class BackKey : public engine::Behaviour {
 public:
  /// Seconds (real time) in which a second press on the main page leaves.
  static constexpr float kLeaveSeconds = 2.0f;

  void Update() override;
  /// One press of the back key (Update calls it when the key went down).
  void Back();

 private:
  bool holdingLevel_ = false;      // the settings panel was opened over a level, which it holds
  float timeScaleHeld_ = 1.0f;     // the time scale the level had
  float leaveAskedAt_ = -1.0f;     // real time of the first press on the main page
};

/// Registers "BackKey" with the component registry.
void RegisterBackKey();
