/*
 * Turns a press of the back key into the action for the topmost panel shown, and ends the hold on
 * a paused level. Update first checks whether a held level may resume, then reads the key; Back
 * tests the panels from the top down and stops at the first one shown. The two share the hold flag
 * and the saved time scale, so a level resumes at the speed it had.
 */
#include "ui/panels/BackKey.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Keys.h"
#include "engine/storage/Localization.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameOverUI.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/UI.h"

namespace {

bool Shown(const UI* panel) { return panel && panel->gameObject().activeSelf(); }

}  // namespace

void BackKey::Update() {
  GameManager* manager = GameSet::instance().gameManager.get();
  // The level comes back once the settings panel that held it is gone.
  if (holdingLevel_ && (!manager || !Shown(manager->settingUI.get()))) {
    holdingLevel_ = false;
    engine::Time::SetTimeScale(timeScaleHeld_);
  }
  if (engine::Keys::GetKeyDown(engine::KeyCode::Escape)) Back();
}

void BackKey::Back() {
  GameManager* manager = GameSet::instance().gameManager.get();
  if (!manager) return;
  if (auto* over = dynamic_cast<GameOverUI*>(manager->gameOverUI.get()); Shown(over)) {
    if (over->winNode && over->winNode->activeSelf()) {
      over->WinBackToMainClick();
    } else {
      over->LoseBackToMainClick();
    }
    return;
  }
  if (Shown(manager->settingUI.get())) {
    manager->settingUI->CloseMe();
    return;
  }
  if (Shown(manager->gameUI.get())) {
    // Saved before the scale is set to 0, or the level would come back frozen.
    timeScaleHeld_ = engine::Time::timeScale();
    // Set even without a settings panel; the next Update then finds none shown and releases the
    // level.
    holdingLevel_ = true;
    engine::Time::SetTimeScale(0.0f);
    if (manager->settingUI) manager->settingUI->ShowUI();
    return;
  }
  if (!Shown(manager->mainPageUI.get())) return;
  const float now = engine::Time::realtimeSinceStartup();
  // A negative leaveAskedAt_ means no press yet. A press 1.5 s after the first quits; one after 3
  // s counts as a first press again.
  if (leaveAskedAt_ >= 0.0f && now - leaveAskedAt_ <= kLeaveSeconds) {
    engine::Log::Info("Back: leaving the game");
    engine::Application::Quit();
    return;
  }
  leaveAskedAt_ = now;
  manager->ShowToast(engine::Localization::Get("BackAgainToLeave"));
}

void RegisterBackKey() { engine::ComponentRegistry::Register<BackKey>("BackKey"); }
