#pragma once
// A run of the real game scene with its real content, as the game executable starts it: every
// component type registered, a new player in a temporary folder, the start-up configuration
// (data asset "config/Matter", the record, the SDK) run by the game manager, the scene
// assets/scenes/game.json loaded and its first frame stepped. Used by the end-to-end test, the
// frame benchmark and the screenshot tool; no test framework needed.
//
//   GameSession session;            // the main page is up
//   session.Tap("Canvas/MainPage/Content/Start");
//   session.Frames(60);
#include "engine/core/GameObject.h"
#include "sdk/native/IPLVSDK.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>

class GameManager;
class Map;
class Monster;

class GameSession {
 public:
  /// `language`: a language of the localisation table ("English", "Chinese"), or "" for the default.
  /// `sdk`, when given, is put behind the SDK facade before the game starts (the engine reset
  /// at the start drops any earlier one).
  explicit GameSession(const std::string& language = "English", std::unique_ptr<Palvo::IPLVSDK> sdk = nullptr);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  static void Frames(int n, float dt = 1.0f / 60.0f);

  /// An object of the active scene by path ("Canvas/MainPage/Content/Start"), or nullptr.
  static engine::GameObject* Find(const std::string& path);
  /// The screen pixel at the centre of a canvas element.
  static glm::vec2 CentreOf(engine::GameObject& element);
  /// A finger tap (down and up) at the centre of the element; false when there is none.
  static bool Tap(const std::string& path);

  static GameManager& Manager();
  /// The current level's map, or nullptr.
  static Map* CurrentMap();
  /// Spawns a monster of `id` on the current map at `position`: an enemy (index -1) or a
  /// player's monster of roster slot `index`, with its life bar, listed on the map.
  static Monster* Spawn(const std::string& id, std::int32_t index, glm::vec3 position);
  /// The ground point `ahead` metres in front of where the player aims and `side` to its right.
  static glm::vec3 AroundPlayer(float ahead, float side);

 private:
  std::filesystem::path dataDir_;
};
