// The game manager placed by a scene file (its reader is the interface's half): references set
// by path reach its fields, absent ones stay empty, and it wakes into the context. (The audio
// manager's half of the scene: tests/game/core/SceneFieldsTest.cpp.)
#include "tests/game/core/CoreTestWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"

namespace {

using coretest::CoreWorld;

class GameManagerFields : public CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    RegisterGameManager();
  }
};

TEST_F(GameManagerFields, ReadsItsReferencesAndWakesIntoTheContext) {
  const std::filesystem::path dir = coretest::MakeTempDir("core-scene");
  coretest::WriteFile(dir / "core.json", R"({"objects": [
    { "name": "Game", "components": [
        { "type": "GameManager", "BGM": {"ref": "Game/BGM"}, "mapNode": {"ref": "Game/MapNode"},
          "mainCam": {"ref": "Game/Rig/Main Camera"}, "TopUINode": {"ref": "Game/Top"} } ],
      "children": [
        { "name": "BGM", "components": [ { "type": "AudioSource", "playOnAwake": false, "loop": true } ] },
        { "name": "MapNode" }, { "name": "Top" },
        { "name": "Rig", "children": [ { "name": "Main Camera" } ] } ] }
  ]})");
  engine::LoadSceneFile(engine::SceneManager::GetActiveScene(), dir / "core.json");
  std::filesystem::remove_all(dir);

  GameManager* manager = game().gameManager.get();
  ASSERT_NE(manager, nullptr) << "woke and registered";
  EXPECT_TRUE(game().isLoad);
  engine::GameObject* root = engine::GameObject::Find("Game");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(manager->BGM.get(), root->transform().Find("BGM")->gameObject().GetComponent<engine::AudioSource>());
  EXPECT_EQ(manager->mapNode.get(), root->transform().Find("MapNode"));
  EXPECT_EQ(manager->mainCam.get(), root->transform().Find("Rig/Main Camera"));
  EXPECT_EQ(manager->TopUINode.get(), root->transform().Find("Top"));
  EXPECT_FALSE(manager->mainPageUI) << "absent fields stay empty";
  engine::Engine::Step(1.0f / 64.0f);  // starts without panels or levels to show
}

}  // namespace
