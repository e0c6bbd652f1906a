#pragma once
// The battle's scene (tests/game/battle/BattleScene.h) with the interface the battle talks to,
// for tests and benchmarks of what the interface shows of a fight:
//   RegisterBattleUiComponents   every component type, the interface's too, so that the game
//                                manager wakes with its panel half (life bars, the panels'
//                                subscriptions); call it before BuildBattleScene
//   AddBattleInterface           a real game panel (a crosshair at the screen centre, a capture
//                                bar, the refusal clip) and a stand-in game-over panel that
//                                records every ShowUI(isWin) the game manager makes
//   BattleUiWorld                the battle world of tests/game/battle/BattleWorld.h with both
#include "tests/game/battle/BattleWorld.h"

#include "app/game/GameSetup.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/Image.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/UI.h"

#include <vector>

namespace battletest {

/// The game-over panel's part the game manager sees: it records each opening and stops the
/// fight as the real one does.
class GameOverStandIn : public UI {
 public:
  using UI::ShowUI;
  void ShowUI(bool isWin) override {
    shown.push_back(isWin);
    GameSet::instance().canFight = false;
  }
  std::vector<bool> shown;
};

struct BattleInterface {
  GameUI* gameUI = nullptr;
  GameOverStandIn* gameOver = nullptr;
};

inline void RegisterBattleUiComponents() {
  RegisterBattleWorldComponents();
  RegisterGameComponents();
}

/// The game panel and the stand-in game-over panel, handed to the scene's game manager.
inline BattleInterface AddBattleInterface(const BattleScene& scene) {
  BattleInterface out;
  engine::GameObject* panel = engine::GameObject::Create("GamePanel");
  GameUI* gameUI = panel->AddComponent<GameUI>();
  engine::GameObject* star = engine::GameObject::Create("Crosshair", &panel->transform());
  star->transform().SetPosition({270.0f, 480.0f, 0.0f});  // the screen centre
  gameUI->starUI = &star->transform();
  gameUI->bar = engine::GameObject::Create("Fill", &panel->transform())->AddComponent<engine::Image>();
  engine::GameObject* error = engine::GameObject::Create("Error", &star->transform());
  gameUI->errorAni = error->AddComponent<engine::Animation>();
  gameUI->errorAni->AddClip(engine::AnimationClip::Load("templates/ui/CaptureRefused"));
  gameUI->errorAni->clip = "CaptureRefused";
  gameUI->errorAni->playAutomatically = false;
  scene.manager->gameUI = gameUI;

  out.gameOver = engine::GameObject::Create("GameOver")->AddComponent<GameOverStandIn>();
  scene.manager->gameOverUI = out.gameOver;
  out.gameUI = gameUI;
  return out;
}

class BattleUiWorld : public BattleWorld {
 protected:
  void SetUp() override {
    RegisterBattleUiComponents();  // before the game manager wakes in BattleWorld::SetUp
    BattleWorld::SetUp();
    const BattleInterface ui = AddBattleInterface(scene);
    gameUI = ui.gameUI;
    gameOver = ui.gameOver;
  }

  GameUI* gameUI = nullptr;
  GameOverStandIn* gameOver = nullptr;
};

}  // namespace battletest
