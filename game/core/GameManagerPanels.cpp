// The game manager's half that meets the interface: the panels it holds, the toast, the life
// bars, and the subscriptions through which the battle's events reach them, handed to the
// manager when the interface registers it. This file is compiled with the interface (ui/),
// which sits above the game; the rest of GameManager, its lifecycle too, is compiled with the
// game (GameManager.cpp), and the game calls only that rest.
#include "game/core/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/Localization.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/MonsterSide.h"
#include "game/battle/Player.h"
#include "game/core/GameSet.h"
#include "sdk/manager/PLVSDKManager.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/UI.h"
#include "ui/roster/MonsterBarUI.h"
#include "ui/widgets/LifeBarUI.h"

void GameManager::ListenToTheGame() {
  GameEvents& events = GameSet::instance().events;
  events.levelEnded.Subscribe(*this, [this](bool won) {
    if (UI* panel = gameOverUI.get()) panel->ShowUI(won);
  });
  events.rosterChanged.Subscribe(*this, [this] {
    if (MonsterBarUI* bar = monsterBarUI.get()) bar->SetUIState(false);
  });
  events.monsterConfigured.Subscribe(*this, [this](Monster& m) { GiveLifeBar(m); });
  events.rewardAdUnavailable.Subscribe(*this, [this] { ShowToast(engine::Localization::Get("ADNotReady")); });
  events.monsterHurt.Subscribe(*this, [](Monster& m) {
    if (LifeBarUI* bar = m.lifeBar.get()) bar->SetUIState(static_cast<float>(m.life) / static_cast<float>(m.maxLife));
  });
}

void GameManager::GiveLifeBar(Monster& m) {
  const Matter* matter = GameSet::instance().matter.get();
  if (!matter || !matter->lifeBarUI) return;
  engine::GameObject* bar = engine::Instantiate(*matter->lifeBarUI, TopUINode.get());
  LifeBarUI* ui = bar->GetComponent<LifeBarUI>();
  m.AttachLifeBar(ui, bar->transform());
  if (ui) {
    ui->SetUIState(m.index == -1);
    ui->SetSideColor(ColorsOf(SideOf(m)).bar);  // three sides, not two
  }
}

void GameManager::StartWithPanels() {
  HideAllUI();
  SetMapState();
  if (mainPageUI) mainPageUI->ShowUI();
}

void GameManager::HideAllUI() {
  for (UI* panel : {mainPageUI.get(), static_cast<UI*>(gameUI.get()), settingUI.get(), gameOverUI.get()})
    if (panel) panel->HideUI();
}

void GameManager::ShowToast(const std::string& msg) {
  const Matter* matter = GameSet::instance().matter.get();
  if (!matter || !matter->toastUI) {
    engine::Log::Error("ShowToast: the data asset has no toast template");
    return;
  }
  engine::GameObject* toast = engine::Instantiate(*matter->toastUI, TopUINode.get());
  if (UI* panel = toast->GetComponent<UI>()) panel->ShowUI(msg);
}

void GameManager::StartGame() {
  GameSet& game = GameSet::instance();
  game.canFight = true;
  if (player) player->tally = Player::Tally{.startTime = engine::Time::time()};
  if (player && !game.userData.allMonster.empty()) player->TakeBox(game.userData.allMonster[0].id, 0);
  HideAllUI();
  if (gameUI) gameUI->ShowUI();
  Palvo::PLVSDKManager::Instance().LevelStart(game.userData.Level + 1);  // reported 1-based
}

namespace {

void ReadGameManager(GameManager& m, const engine::FieldReader& f) {
  m.mainPageUI = f.Component<UI>("mainPageUI");
  m.settingUI = f.Component<UI>("settingUI");
  m.gameOverUI = f.Component<UI>("gameOverUI");
  m.gameUI = f.Component<GameUI>("gameUI");
  m.monsterBarUI = f.Component<MonsterBarUI>("monsterBarUI");
  m.BGM = f.Component<engine::AudioSource>("BGM");
  m.player = f.Component<Player>("player");
  m.mapNode = f.Node("mapNode");
  m.mainCam = f.Node("mainCam");
  m.TopUINode = f.Node("TopUINode");
}

}  // namespace

void RegisterGameManager() {
  GameManager::Panels() = {.awake = &GameManager::ListenToTheGame, .start = &GameManager::StartWithPanels};
  engine::ComponentRegistry::Register<GameManager>("GameManager", ReadGameManager);
}
