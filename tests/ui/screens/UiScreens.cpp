// Off-screen screenshots of the game scene's screens at phone size (540 x 960), for looking
// at the interface: main page, settings, a toast, the play screen, game over won and lost.
// It plays the scene as the game does (start-up configuration, real data asset, a new
// player in a temporary folder) and reaches each screen through the same taps a finger makes;
// only the level's end is called directly, since winning or losing takes a whole battle.
//
//   ui-screens --out shots --language English
#include "tests/ui/support/GameModules.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/Renderer.h"
#include "engine/render/RunLoop.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameUI.h"
#include "engine/anim/Animation.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Step {
  int waitFrames;  // frames to run before the action
  std::function<void()> action;
};

engine::GameObject* Find(const std::string& path) {
  const auto slash = path.find('/');
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
    if (root->name != path.substr(0, slash)) continue;
    if (slash == std::string::npos) return root;
    if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void Tap(const std::string& path) {
  engine::GameObject* element = Find(path);
  if (!element) {
    std::fprintf(stderr, "no element %s\n", path.c_str());
    return;
  }
  const auto c = engine::RequireRectTransform(*element).GetWorldCorners();
  const glm::vec2 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
  engine::EventSystem::current().PointerDown(0, at);
  engine::EventSystem::current().PointerUp(0, at);
}

GameManager& Manager() { return *GameSet::instance().gameManager; }

}  // namespace

int main(int argc, char** argv) {
  std::string out = "shots";
  std::string language = "English";
  CLI::App app{"Screenshots of the game scene's screens"};
  app.add_option("--out", out, "Folder for the PNG files");
  app.add_option("--language", language, "Interface language (a name or code of the table)");
  CLI11_PARSE(app, argc, argv);

  std::filesystem::create_directories(out);
  std::string dataDir = (std::filesystem::temp_directory_path() / "ui-screens-XXXXXX").string();
  if (!::mkdtemp(dataDir.data())) return 1;
  engine::Application::SetPersistentDataPath(dataDir);
  RegisterGameModulesForTests();
  if (!engine::Localization::SetLanguage(language)) std::fprintf(stderr, "unknown language %s\n", language.c_str());

  engine::LoadSceneFile(engine::SceneManager::GetActiveScene(),
                        engine::Application::dataPath() / "scenes" / "game.json");

  const std::string suffix = "_" + engine::Localization::CurrentLanguage();
  auto shot = [&](const std::string& name) {
    return [&, name] {
      engine::Renderer& renderer = engine::Renderer::Instance();
      renderer.DrawFrame();
      const std::string path = (std::filesystem::path(out) / (name + suffix + ".png")).string();
      if (engine::WritePng(path, renderer.ReadPixels())) std::printf("%s\n", path.c_str());
    };
  };
  const std::vector<Step> steps = {
      {60, shot("main")},
      {0, [] { Tap("Canvas/MainPage/Content/Settings"); }},
      {40, shot("settings")},
      {0, [] { Tap("Canvas/SettingPanel/Content/Body/Close"); }},
      {30, [] { Manager().ShowToast(engine::Localization::Get("ADNotReady")); }},
      {30, shot("toast")},
      {200, [] { Tap("Canvas/MainPage/Content/Start"); }},
      {40, shot("play")},
      {0, [] { Manager().gameUI->errorAni->Play(); }},
      {9, shot("capture_refused")},
      {0, [] { Manager().gameOverUI->ShowUI(true); }},
      {40, shot("gameover_won")},
      {0, [] { Tap("Canvas/GameOverPanel/Content/Win/Body/Continue"); }},
      {30, [] { Tap("Canvas/MainPage/Content/Start"); }},
      {30, [] { Manager().gameOverUI->ShowUI(false); }},
      {40, shot("gameover_lost")},
  };

  std::size_t next = 0;
  int waited = 0;
  int total = 1;
  for (const Step& s : steps) total += s.waitFrames + 1;
  engine::RunOptions run;
  run.headless = true;
  run.frames = total;
  const int code = engine::RunLoop(run, [&] {
    if (next >= steps.size()) return;
    if (waited < steps[next].waitFrames) {
      ++waited;
      return;
    }
    steps[next].action();
    ++next;
    waited = 0;
  });
  engine::Engine::Reset();
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  return code;
}
