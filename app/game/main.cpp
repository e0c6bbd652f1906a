// The game: loads the start-up scene and runs the frame loop, in a window or headless.
#include "GameOptions.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <cstdio>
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
  if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);
  engine::Random::InitState(options.seed);

  if (!engine::SceneManager::LoadScene(options.scene)) return 1;
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  int objects = 0;
  for (engine::GameObject* root : scene.GetRootGameObjects()) objects += CountObjects(root->transform());
  std::printf("Loaded scene '%s': %d objects, %zu components\n", options.scene.c_str(), objects,
              scene.components().size());

  const int frames = options.frames > 0 ? options.frames : 300;
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < frames; ++i) engine::Engine::Step(dt);
  std::printf("Stepped %d frames headless: %.2f s of game time, %d fixed steps of %.3f s\n", frames,
              engine::Time::time, static_cast<int>(engine::Time::fixedTime / engine::Time::fixedDeltaTime + 0.5f),
              engine::Time::fixedDeltaTime);
  engine::Engine::Reset();
  return 0;
}
