// The core's components placed by a scene file: references set by path reach the fields, and
// the audio manager moves its object to the persistent scene while the scene loads.
#include "tests/game/core/CoreTestWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"

namespace {

using coretest::CoreWorld;

// Nothing here calls SetGameConfig directly; the managers come to life through the scene loader,
// as in the game.
class SceneFields : public CoreWorld {};

TEST_F(SceneFields, GameManagerAndAudioManagerReadTheirReferences) {
  const std::filesystem::path dir = coretest::MakeTempDir("core-scene");
  // References are paths from a root object. One spelling serves different field types: BGM
  // receives the AudioSource on the named object, while mapNode receives that object's Transform.
  coretest::WriteFile(dir / "core.json", R"({"objects": [
    { "name": "Game", "components": [
        { "type": "GameManager", "BGM": {"ref": "Game/BGM"}, "mapNode": {"ref": "Game/MapNode"},
          "mainCam": {"ref": "Game/Rig/Main Camera"}, "TopUINode": {"ref": "Game/Top"} } ],
      "children": [
        { "name": "BGM", "components": [ { "type": "AudioSource", "playOnAwake": false, "loop": true } ] },
        { "name": "MapNode" }, { "name": "Top" },
        { "name": "Rig", "children": [ { "name": "Main Camera" } ] } ] },
    { "name": "Audio", "components": [
        { "type": "AudioSource", "playOnAwake": false }, { "type": "AudioManager", "source": {"ref": "Audio"} } ] }
  ]})");
  engine::LoadSceneFile(engine::SceneManager::GetActiveScene(), dir / "core.json");
  std::filesystem::remove_all(dir);

  GameManager* manager = game().gameManager.get();
  ASSERT_NE(manager, nullptr) << "woke and registered";
  // Start-up has already run although the test never asked for it, so loading a scene with the
  // manager is enough to trigger it.
  EXPECT_TRUE(game().isLoad);
  engine::GameObject* root = engine::GameObject::Find("Game");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(manager->BGM.get(), root->transform().Find("BGM")->gameObject().GetComponent<engine::AudioSource>());
  EXPECT_EQ(manager->mapNode.get(), root->transform().Find("MapNode"));
  EXPECT_EQ(manager->mainCam.get(), root->transform().Find("Rig/Main Camera"));
  EXPECT_EQ(manager->TopUINode.get(), root->transform().Find("Top"));
  EXPECT_FALSE(manager->mainPageUI) << "absent fields stay empty";

  AudioManager* audio = game().audioManager.get();
  ASSERT_NE(audio, nullptr);
  // The object names itself as its source, and the reference has to resolve even though the object
  // changes scene during loading.
  EXPECT_EQ(audio->source.get(), audio->gameObject().GetComponent<engine::AudioSource>());
  EXPECT_EQ(audio->gameObject().scene(), &engine::SceneManager::PersistentScene());
  // One frame is run with most of the manager's fields empty, so its first update has to cope with
  // missing panels and levels.
  engine::Engine::Step(1.0f / 64.0f);  // starts without panels or levels to show
}

TEST_F(SceneFields, EveryTermHasTextInBothLanguages) {
  const nlohmann::json table = engine::ReadJsonFile(engine::Application::dataPath() / "localization" / "terms.json");
  ASSERT_TRUE(table.contains("terms"));
  EXPECT_GE(table.at("terms").size(), 20u);
  // A language missing from a term is read as an empty text, so absent and blank translations fail
  // in the same way.
  for (const auto& [term, texts] : table.at("terms").items())
    for (const char* language : {"Chinese", "English"})
      EXPECT_FALSE(texts.value(language, "").empty()) << term << " in " << language;
  for (const char* language : {"Chinese", "English"}) {
    ASSERT_TRUE(engine::Localization::SetLanguage(language));
    // The trailing blank is part of the text, and both languages hold the same value, so trimming
    // or translating this term breaks the check.
    EXPECT_EQ(engine::Localization::Get("Level"), "Level ") << "kept exactly as the game writes it";
  }
}

}  // namespace
