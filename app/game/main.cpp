// The game: loads the start-up scene and runs the frame loop, in a window or headless.
#include "GameOptions.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RunLoop.h"
#include "GameSetup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int CountObjects(engine::Transform& t) {
  int n = 1;
  for (int i = 0; i < t.childCount(); ++i) n += CountObjects(*t.GetChild(i));
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  GameOptions options;
  if (auto exitCode = ParseGameOptions(argc, argv, options)) return *exitCode;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // keep our lines in order with the log on stderr
  if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);
  engine::Random::InitState(options.seed);

  const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
  SetUpEngineModules(options.headless || noDisplay);
  if (!engine::SceneManager::LoadScene(options.scene)) return 1;
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  int objects = 0;
  for (engine::GameObject* root : scene.GetRootGameObjects()) objects += CountObjects(root->transform());
  std::printf("Loaded scene '%s': %d objects, %zu components\n", options.scene.c_str(), objects,
              scene.components().size());

  // A window when a display is there, else off screen; frames are drawn when OpenGL exists.
  engine::RunOptions run;
  run.headless = options.headless;
  run.frames = options.frames;
  run.screenshotPath = options.screenshot.value_or("");
  engine::RunReport report;
  const int exitCode = engine::RunLoop(run, {}, &report);
  if (report.headless) {
    std::printf("Stepped %d frames headless: %.2f s of game time, %d fixed steps of %.3f s\n", report.framesRun,
                engine::Time::time, static_cast<int>(engine::Time::fixedTime / engine::Time::fixedDeltaTime + 0.5f),
                engine::Time::fixedDeltaTime);
  } else {
    std::printf("Ran %d frames in a window: %.2f s of game time\n", report.framesRun, engine::Time::time);
  }
  // What the scene's root objects did: where each one ended up.
  for (engine::GameObject* root : scene.GetRootGameObjects()) {
    const glm::vec3 p = root->transform().position();
    std::printf("  %-12s at (%.2f, %.2f, %.2f)\n", root->name.c_str(), p.x, p.y, p.z);
  }
  std::fflush(stdout);
  engine::Engine::Reset();
  return exitCode;
}
