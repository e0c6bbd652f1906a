// A level sent to the background and brought back, through SDL's lifecycle events pushed into
// the off-screen window's queue while the game runs in the desktop frame loop with the SDK's
// Java side. The bot plays with real SDL mouse events; the moment it holds a filled box ready to
// throw, the game goes to the background: the press is cancelled (no throw), the game holds
// (time scale 0, no level won or lost, sounds held) for ten seconds of frames, the record and
// the preferences are saved at once, the SDK's focus listener mutes the music; after the
// foreground event it resumes and the level is played to its end.
#include "GameSceneStart.h"
#include "LevelWatcher.h"
#include "WindowMouse.h"
#include "bot/AutoplayBot.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RunLoop.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/battle/Box.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "game/core/PlayerRecordStore.h"
#include "ui/panels/UI.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

void PushApp(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

Player& ThePlayer() { return *GameSet::instance().gameManager->player; }

bool HoldingAFilledBox() {
  if (!GameSet::instance().canFight || !GameSet::instance().gameManager) return false;
  const Player& player = ThePlayer();
  const Box* box = player.usingBox.get();
  return player.touchIsOn && box && !box->monsterID.empty() && !box->isThrowing;
}

TEST(LifecycleEndToEndTest, ALevelSentToTheBackgroundHoldsSavesAndResumesWhereItWas) {
  const GameSceneStart start = StartGameScene("lifecycle_e2e", true);
  ASSERT_TRUE(start.loaded);
  const auto& data = start.data;
  const GameSdkStart& sdk = start.sdk;

  bool pressed = false;
  AutoplayBot bot(BotFinger([&](engine::PointerAction a, glm::vec2 at) { PushMouse(a, at, pressed); }), 1);
  LevelWatcher watcher;
  std::optional<LevelResult> result;
  enum class Phase { Playing, Background, Resumed } phase = Phase::Playing;
  int backgroundFrames = 0;
  float heldTime = 0.0f;
  bool shakeBefore = false;
  int failures = 0;
  auto check = [&](bool ok, const char* what) {
    if (!ok && failures++ < 5) ADD_FAILURE() << what << " (frame " << engine::Time::frameCount() << ")";
  };

  engine::RunOptions run;
  run.headless = true;
  run.offscreenWindow = true;
  run.fixedStep = true;
  run.frames = 60 * 60 * 5;
  engine::RunReport report;
  engine::RunLoop(
      run,
      [&] {
        if (result) return;
        if (auto ended = watcher.Poll()) {
          check(phase == Phase::Resumed, "the level ended before the game came back");
          result = ended;
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
          return;
        }
        switch (phase) {
          case Phase::Playing:
            if (HoldingAFilledBox() && engine::Time::time() > 2.0f) {
              // Changes that only a save takes to storage: the record's haptics setting and a
              // preference.
              GameSet& game = GameSet::instance();
              shakeBefore = game.userData.setData.shake;
              game.userData.setData.shake = !shakeBefore;
              engine::PlayerPrefs::SetInt("lifecycle_probe", 7);
              PushApp(SDL_APP_WILLENTERBACKGROUND);
              phase = Phase::Background;
              return;
            }
            bot.Act();
            return;
          case Phase::Background: {
            // The background event was taken at the start of this frame: the person is away.
            if (backgroundFrames == 0) {
              heldTime = engine::Time::time();
              check(engine::Application::isPaused(), "not paused");
              check(engine::Time::timeScale() == 0.0f, "time scale not 0");
              check(!ThePlayer().touchIsOn, "the press was not cancelled");
              const PlayerRecordLoad stored = LoadPlayerRecord("GameData");
              check(stored.wasStored && stored.record.setData.shake != shakeBefore, "the record was not saved at once");
              engine::PlayerPrefs::ReloadFromDisk();  // what is on disk, not what is in memory
              check(engine::PlayerPrefs::GetInt("lifecycle_probe", 0) == 7, "the preferences were not saved at once");
              check(engine::AudioSystem::Backend().paused(), "sounds are not held");
            }
            check(engine::Time::time() == heldTime, "game time moved in the background");
            const Box* box = ThePlayer().usingBox.get();
            check(box && !box->isThrowing, "a box was thrown in the background");
            check(!GameSet::instance().gameManager->gameOverUI->gameObject().activeSelf(),
                  "the level ended in the background");
            if (sdk.java) {
              // The reference SDK heard the activity pause and told the game's focus listener.
              WaitForSdkAnswers(2000);
              if (backgroundFrames == 10) check(GameSet::instance().gameManager->BGM->volume() == 0.0f, "music not muted");
            }
            if (++backgroundFrames == 600) {
              PushApp(SDL_APP_DIDENTERFOREGROUND);
              phase = Phase::Resumed;
            }
            return;
          }
          case Phase::Resumed:
            if (engine::Time::timeScale() != 1.0f) check(false, "time scale not restored");
            if (sdk.java) WaitForSdkAnswers(2000);
            bot.Act();
            return;
        }
      },
      &report);

  EXPECT_EQ(backgroundFrames, 600);
  EXPECT_FALSE(engine::Application::isPaused());
  ASSERT_TRUE(result.has_value()) << "no level ended in " << report.framesRun << " frames";
  EXPECT_TRUE(result->won) << result->Line();
  EXPECT_GT(engine::Time::time(), heldTime + 1.0f) << "the game went on after it came back";
  if (sdk.java) {
    EXPECT_EQ(GameSet::instance().gameManager->BGM->volume(), 1.0f) << "music back on";
  }
  engine::Engine::Reset();
  std::filesystem::remove_all(data);
}

}  // namespace
