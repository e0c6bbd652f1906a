#pragma once
// What the end-to-end runs of the game scene start from: a fresh folder for the player record,
// a seeded random state, the SDK (its Java side or the stand-alone bridge), the engine's and
// the game's modules, and the game scene loaded.
#include "GameSdk.h"
#include "GameSetup.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

struct GameSceneStart {
  std::filesystem::path data;  // the player record's folder (remove it at the end)
  GameSdkStart sdk;
  bool loaded = false;
};

inline GameSceneStart StartGameScene(const std::string& folder, bool java) {
  GameSceneStart start;
  start.data = std::filesystem::path(::testing::TempDir()) / folder;
  std::filesystem::remove_all(start.data);
  std::filesystem::create_directories(start.data);
  engine::Application::SetPersistentDataPath(start.data);
  engine::Random::InitState(3);
  start.sdk = StartGameSdk(java, {});
  SetUpEngineModules(true);
  SetUpGameModules();
  start.loaded = engine::SceneManager::LoadScene("game");
  return start;
}
