// The core's components placed by a scene file: references set by path reach the fields, and
// the audio manager moves its object to the persistent scene while the scene loads. (The game
// manager's reader is compiled with the interface: tests/ui/panels/GameManagerFieldsTest.cpp.)
#include "tests/game/core/CoreTestWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/core/AudioManager.h"

namespace {

using coretest::CoreWorld;

// Nothing here calls SetGameConfig directly; the managers come to life through the scene loader,
// as in the game.
class SceneFields : public CoreWorld {};

TEST_F(SceneFields, AudioManagerReadsItsSourceAndMovesToThePersistentScene) {
  const std::filesystem::path dir = coretest::MakeTempDir("core-scene");
  coretest::WriteFile(dir / "core.json", R"({"objects": [
    { "name": "Audio", "components": [
        { "type": "AudioSource", "playOnAwake": false }, { "type": "AudioManager", "source": {"ref": "Audio"} } ] }
  ]})");
  engine::LoadSceneFile(engine::SceneManager::GetActiveScene(), dir / "core.json");
  std::filesystem::remove_all(dir);

  AudioManager* audio = game().audioManager.get();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->source.get(), audio->gameObject().GetComponent<engine::AudioSource>());
  EXPECT_EQ(audio->gameObject().scene(), &engine::SceneManager::PersistentScene());
  engine::Engine::Step(1.0f / 64.0f);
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
