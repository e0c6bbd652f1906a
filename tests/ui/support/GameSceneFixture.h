#pragma once
// The game scene (assets/scenes/game.json) on a 540 x 960 portrait screen, with:
//  - a data asset made for the test: two levels on two maps without waves ("MapA", "MapB"),
//    six base roster slots (slot 4 opens at level 3, slot 5 at level 5), three monster types
//    with bodiless templates, a box without a model, the real sounds and interface templates;
//  - a player with just a hand when the scene has none;
//  - a player record in a fresh temporary folder (so saves can be read back);
//  - a gmock SDK behind the facade that records level reports and advertisement requests
//    and hands back the reward callbacks, so a test decides whether a reward is granted;
//  - the silent audio backend, whose record of plays the tests read.
// Pointer helpers tap canvas elements through the engine's event system, at the screen point
// where the element is drawn.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/Matter.h"
#include "game/core/UserData.h"
#include "sdk/callback/PLVCallbackTypes.h"
#include "sdk/enums/PLVEnums.h"
#include "tests/sdk/facade/MockSDK.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GameManager;
class Monster;

class GameSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Loads the scene and runs its first frame (the game manager's Start shows the main page).
  void LoadGameScene();
  /// Hook for tests that shape the data asset or the record before the scene loads.
  virtual void BeforeSceneLoads() {}

  static void Frames(int n);
  static void Seconds(float s);

  engine::GameObject* Find(const std::string& path) const;
  /// Taps the centre of the element at `path` (down and up through the event system).
  void Tap(const std::string& path) const;
  void Tap(engine::GameObject& element) const;
  /// The screen pixel at the centre of the element.
  static glm::vec2 CentreOf(engine::GameObject& element);

  /// Names of the clips played since the last call (or the start), in order.
  std::vector<std::shared_ptr<const engine::AudioClip>> TakePlays();
  /// The player record as the save store holds it.
  UserData StoredRecord() const;

  GameManager& manager() const;
  /// A monster of `id` on the current map: an enemy (index -1) or slot `index`'s, listed there.
  Monster* SpawnOnMap(const std::string& id, std::int32_t index);
  std::shared_ptr<Matter> matter;
  ::testing::NiceMock<Palvo::testing::MockSDK>* sdk = nullptr;  // owned by the facade
  std::vector<Palvo::PLVBoolAction> rewardCallbacks;           // one per rewarded request
  std::vector<Palvo::PLVAction> rewardFailures;
  std::vector<Palvo::PLVRVPositionName> rewardPositions;

 private:
  std::filesystem::path dataDir_;
  engine::GameObject* canvas_ = nullptr;
};
