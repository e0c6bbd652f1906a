/*
 * Gives each test a small game of its own and steps it by hand. SetUp prepares a temporary data
 * folder, a fixed screen size, the component types, a mock SDK and a data asset built in memory;
 * LoadGameScene then loads the real scene file on top of these and runs it until the main page is
 * open. A test moves time on with Frames or Seconds, touches the interface through Find and Tap,
 * and reads results back from the played clips, the recorded ad requests and the saved record.
 * TearDown resets the process-wide state before it deletes the folder.
 */
#include "GameSceneFixture.h"

#include "tests/game/core/ProcessState.h"
#include "tests/ui/support/TouchTargets.h"

#include "GameModules.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/storage/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "sdk/manager/PLVSDKManager.h"


#include <unistd.h>

#include <cstdlib>

using ::testing::_;

namespace {

// A map without waves: Init builds nothing, the lists start empty.
std::shared_ptr<engine::Template> MapTemplate(const std::string& name) {
  // The ref names the child declared below it, so both strings must change together; SpawnOnMap
  // places monsters at this node's position.
  nlohmann::json map = {{"name", name},
                        {"components", {{{"type", "Map"}, {"monsterNode", {{"ref", "Monsters"}}}}}},
                        {"children", {{{"name", "Monsters"}}}}};
  return std::make_shared<engine::Template>(map, name + ".json");
}

// A monster with no body: it has a side, a type and a life bar, and stands still while
// monsters may not fight.
std::shared_ptr<engine::Template> MonsterTemplate(const std::string& id) {
  nlohmann::json monster = {{"name", id}, {"tag", "Monster"}, {"components", {{{"type", "Monster"}}}}};
  return std::make_shared<engine::Template>(monster, id + ".json");
}

std::shared_ptr<Matter> TestMatter() {
  auto m = std::make_shared<Matter>();
  auto clip = [](const char* name) { return engine::Resources::Load<engine::AudioClip>(std::string("sounds/") + name); };
  m->CloseBtnAudio = clip("close_btn");
  m->BtnAudio = clip("btn");
  m->ToastAudio = clip("toast");
  m->winAudio = clip("win");
  m->loseAudio = clip("lose");
  m->takeTueAudio = clip("take_true");
  m->takeFalseAudio = clip("take_false");
  m->FightAudio = {clip("fight_1")};
  m->toastUI = engine::Resources::Load<engine::Template>("templates/ui/Toast");
  m->lifeBarUI = engine::Resources::Load<engine::Template>("templates/ui/LifeBar");
  m->box = std::make_shared<engine::Template>(nlohmann::json{{"name", "Box"}, {"components", {{{"type", "Box"}}}}},
                                              "Box.json");
  m->allMap = {{"A", MapTemplate("MapA")}, {"B", MapTemplate("MapB")}};
  // The two levels use different maps, so going from level 0 to level 1 also changes the map.
  m->allLevel = {{"A"}, {"B"}};
  m->allBoxUnLockConfig = {{4, 2}, {5, 4}};
  m->allBox = 6;
  const glm::vec4 colours[] = {{0.2f, 0.8f, 0.3f, 1}, {0.9f, 0.4f, 0.1f, 1}, {0.5f, 0.3f, 0.7f, 1}};
  const char* ids[] = {"Sprout", "Flamo", "Grim"};
  for (int i = 0; i < 3; ++i) {
    MonsterConfig c;
    c.ID = ids[i];
    c.color = colours[i];
    // 4 x 4 pixels at 4 bytes each need exactly 64 bytes; all at 255 they give a plain white
    // picture.
    c.headIma = engine::Sprite::Create(c.ID, 4, 4, std::vector<std::uint8_t>(64, 255));
    c.kind = i == 2 ? MonsterKind::Enemy : MonsterKind::Pocket;
    c.lifeNum = 10;
    c.monster = MonsterTemplate(c.ID);
    m->allMonster.push_back(c);
  }
  return m;
}


}  // namespace

void GameSceneFixture::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ui-scene-XXXXXX").string();
  // mkdtemp writes the folder's final name over the X's in place, so the string must be writable
  // and is read only after the call succeeds.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dataDir_ = pattern;
  testsupport::ResetProcessState(dataDir_);
  engine::Device::SetScreenSize(540, 960);
  engine::Device::SetCameraPixelSize(540, 960);
  engine::Localization::SetLanguage("English");
  RegisterGameModulesForTests();

  auto mock = std::make_unique<::testing::NiceMock<Palvo::testing::MockSDK>>();
  // The raw pointer is taken before the unique_ptr is moved into the manager, which owns the mock
  // from then on; tests use it to set expectations.
  sdk = mock.get();
  // No ad is shown and no callback runs here: position, reward and failure are stored under the
  // same index in three lists, so a test decides when and how each request ends.
  ON_CALL(*sdk, ShowRewardAd(_, _, _))
      .WillByDefault([this](Palvo::PLVRVPositionName pos, Palvo::PLVBoolAction reward, Palvo::PLVAction failed) {
        rewardPositions.push_back(pos);
        rewardCallbacks.push_back(std::move(reward));
        rewardFailures.push_back(std::move(failed));
      });
  Palvo::PLVSDKManager::Instance().IsNoAllAD(false);
  Palvo::PLVSDKManager::Instance().ReplaceSDKInterface(std::move(mock));

  GameSet& game = GameSet::instance();
  game.isLoad = true;  // the test supplies the data asset instead of config/Matter
  matter = TestMatter();
  game.matter = matter;
  game.CheckUserData();
}

void GameSceneFixture::LoadGameScene() {
  // The hook runs first, so whatever it changes in the matter is what the scene wakes with; the
  // user data is then checked again against it.
  BeforeSceneLoads();
  GameSet::instance().matter = matter;
  GameSet::instance().CheckUserData();
  GameSet::instance().SaveUserData();  // as every start-up does
  engine::LoadSceneFile(engine::SceneManager::GetActiveScene(),
                        engine::Application::dataPath() / "scenes" / "game.json");
  canvas_ = engine::GameObject::Find("Canvas");
  if (!manager().player) {
    // A scene without the player's tree: a player with just a hand.
    engine::GameObject* player = engine::GameObject::Create("TestPlayer");
    engine::GameObject* hand = engine::GameObject::Create("Hand", &player->transform());
    Player* p = player->AddComponent<Player>();
    p->boxNode = &hand->transform();
    manager().player = p;
  }
  Frames(1);
  // At 64 steps a second this is 32 more frames after the first one.
  Seconds(0.5f);  // the main page has finished opening
}

void GameSceneFixture::TearDown() {
  testsupport::ClearProcessState();
  engine::Device::ResetOverrides();
  // With an error code given, remove_all reports a failure there instead of throwing, so a
  // leftover folder can't fail a test.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

void GameSceneFixture::Frames(int n) {
  // 1/64 is exact in binary floating point, so 64 steps add up to one second without rounding
  // drift.
  for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 64.0f);
}

// Adding 0.5 rounds to the nearest frame: 0.1 s is 6.4 frames and runs 6, while anything under
// 1/128 s runs none.
void GameSceneFixture::Seconds(float s) { Frames(static_cast<int>(s * 64.0f + 0.5f)); }

// The first path segment picks a root object and the rest is searched below it: "Canvas/MainPage"
// looks for "MainPage" under the root "Canvas". A root that lacks the rest doesn't end the search,
// as another may share its name; null means nothing matched.
engine::GameObject* GameSceneFixture::Find(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
    if (root->name != rootName) continue;
    if (slash == std::string::npos) return root;
    if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

glm::vec2 GameSceneFixture::CentreOf(engine::GameObject& element) { return uitest::CentreOf(element); }

void GameSceneFixture::Tap(engine::GameObject& element) const {
  const glm::vec2 at = CentreOf(element);
  auto& events = engine::EventSystem::current();
  // Only the position goes to the event system, not the element, and no frame passes between press
  // and release.
  events.PointerDown(0, at);
  events.PointerUp(0, at);
}

void GameSceneFixture::Tap(const std::string& path) const {
  engine::GameObject* element = Find(path);
  // A failed assertion leaves only this method; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_NE(element, nullptr) << path;
  Tap(*element);
}

// Empties the record as it reads it, so each call returns the clips played since the last one, in
// order. Without the silent backend the list is empty.
std::vector<std::shared_ptr<const engine::AudioClip>> GameSceneFixture::TakePlays() {
  std::vector<std::shared_ptr<const engine::AudioClip>> out;
  if (auto* silent = engine::AudioSystem::Silent()) {
    for (const auto& play : silent->Plays()) out.push_back(play.clip);
    silent->ClearPlays();
  }
  return out;
}

// Reads the store rather than the GameSet in memory, so a change shows up here only once it has
// been saved.
UserData GameSceneFixture::StoredRecord() const { return engine::SaveStore::Load<UserData>("GameData"); }

GameManager& GameSceneFixture::manager() const { return *GameSet::instance().gameManager; }

// Returns null without a current map or for an id the test's matter doesn't hold.
Monster* GameSceneFixture::SpawnOnMap(const std::string& id, std::int32_t index) {
  Map* map = manager().nowMap.get();
  const MonsterConfig* config = matter->GetMonsterData(id);
  if (!map || !config) return nullptr;
  return map->SpawnMonster(*config, index, map->monsterNode->position());
}
