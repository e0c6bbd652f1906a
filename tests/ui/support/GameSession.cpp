/*
 * Starts the game scene against a throwaway data folder, then steps, taps and spawns in it on a
 * caller's behalf. Apart from that folder, the state it works on is process-wide (active scene,
 * event system, the GameSet instance), so the methods are static and two sessions must not
 * overlap: the constructor resets that state and the destructor clears it. Lookups go from a path
 * to an object, and from there to a pixel for the tap.
 */
#include "GameSession.h"

#include "GameModules.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/storage/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "sdk/manager/PLVSDKManager.h"
#include "tests/game/core/ProcessState.h"
#include "tests/ui/support/TouchTargets.h"

#include <unistd.h>

#include <stdexcept>

GameSession::GameSession(const std::string& language, std::unique_ptr<Palvo::IPLVSDK> sdk) {
  // mkdtemp overwrites the X's in place, so it needs a writable string, which then holds the real
  // folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "game-session-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  dataDir_ = pattern;
  // The reset has to come first: it would drop an SDK put in place earlier. The SDK, modules and
  // language must in turn be ready before the scene loads and runs its first frame.
  testsupport::ResetProcessState(dataDir_);
  engine::Random::InitState(1);  // the same run every time
  if (sdk) Palvo::PLVSDKManager::Instance().ReplaceSDKInterface(std::move(sdk));
  RegisterGameModulesForTests();
  if (!language.empty()) engine::Localization::SetLanguage(language);
  engine::LoadSceneFile(engine::SceneManager::GetActiveScene(),
                        engine::Application::dataPath() / "scenes" / "game.json");
  Frames(1);
}

GameSession::~GameSession() {
  testsupport::ClearProcessState();
  // The error_code overload reports failure without throwing a filesystem error, which would end
  // the process if it left a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

void GameSession::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
}

engine::GameObject* GameSession::Find(const std::string& path) {
  // "Canvas/MainPage" splits into the root "Canvas" and the child path "MainPage"; without a slash
  // the whole path is the root's name. If a root matches but lacks the child, the search goes on
  // to later roots of the same name.
  const auto slash = path.find('/');
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
    if (root->name != path.substr(0, slash)) continue;
    if (slash == std::string::npos) return root;
    if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

glm::vec2 GameSession::CentreOf(engine::GameObject& element) { return uitest::CentreOf(element); }

bool GameSession::Tap(const std::string& path) {
  engine::GameObject* element = Find(path);
  if (!element) return false;
  // Down and up share one pixel and no frame runs between them, so the tap cannot turn into a
  // drag; callers step frames themselves to see its effects.
  const glm::vec2 at = CentreOf(*element);
  engine::EventSystem::current().PointerDown(0, at);
  engine::EventSystem::current().PointerUp(0, at);
  return true;
}

GameManager& GameSession::Manager() { return *GameSet::instance().gameManager; }

// Tests the manager first because Manager() dereferences it unconditionally.
Map* GameSession::CurrentMap() { return GameSet::instance().gameManager ? Manager().nowMap.get() : nullptr; }

Monster* GameSession::Spawn(const std::string& id, std::int32_t index, glm::vec3 position) {
  Map* map = CurrentMap();
  const Matter* matter = GameSet::instance().matter.get();
  const MonsterConfig* config = matter ? matter->GetMonsterData(id) : nullptr;
  if (!map || !config) return nullptr;
  return map->SpawnMonster(*config, index, position);
}

glm::vec3 GameSession::AroundPlayer(float ahead, float side) {
  const Player& player = *Manager().player;
  glm::vec3 forward = player.viewNode->forward();
  // Flattening the aim keeps `ahead` a distance along the ground even when the player looks down.
  // The view must not be exactly vertical, or nothing is left to normalise.
  forward.y = 0.0f;
  forward = glm::normalize(forward);
  // Up cross forward gives the right-hand side here: with forward (0, 0, 1) the result is (1, 0,
  // 0). Swapping the operands would mirror `side`.
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
  glm::vec3 p = player.transform().position() + forward * ahead + right * side;
  p.y = 0.0f;
  return p;
}
