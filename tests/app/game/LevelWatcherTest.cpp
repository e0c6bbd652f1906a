// The level watcher on the game scene: a level starts when the game panel appears, ends once
// when the game-over panel appears, and counts the captures and throws the game announces.
#include "LevelWatcher.h"

#include "tests/ui/support/GameSceneFixture.h"

#include "engine/core/Time.h"
#include "game/battle/Box.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameOverUI.h"

#include <optional>
#include <vector>

namespace {

class LevelWatcherTest : public GameSceneFixture {
 protected:
  // Starts a level from the main page, polling the watcher every frame as the session does.
  void StartLevel() {
    Tap("Canvas/MainPage/Content/Start");
    EXPECT_FALSE(watcher->Poll());
  }
  // Ends the level with the game-over panel; returns what the watcher reports in that frame.
  std::optional<LevelResult> EndLevel(bool won) {
    manager().gameOverUI->ShowUI(won);
    std::optional<LevelResult> result = watcher->Poll();
    EXPECT_FALSE(watcher->Poll()) << "a level ends once";
    Seconds(0.5f);
    Tap(won ? "Canvas/GameOverPanel/Content/Win/Body/Continue" : "Canvas/GameOverPanel/Content/Lose/Body/Continue");
    Frames(1);
    EXPECT_FALSE(watcher->Poll());
    return result;
  }

  // Loads the scene, then watches it from its first frame as a session does (the watcher hears
  // the game's events from when it is made).
  void LoadAndWatch() {
    LoadGameScene();
    watcher.emplace();
    EXPECT_FALSE(watcher->Poll()) << "the scene's first frame starts no level";
  }

  std::optional<LevelWatcher> watcher;
};

// Captures and throws are the game's events heard while a level is played: each counts once,
// and those before the level starts or after it ends count in no level.
TEST_F(LevelWatcherTest, CapturesAndThrowsCountOncePerEventWhileALevelIsPlayed) {
  struct Row {
    const char* what;
    int captures;
    int throws;
  };
  const Row rows[] = {
      {"nothing happens", 0, 0},
      {"one capture", 1, 0},
      {"two captures and three throws", 2, 3},
  };
  LoadAndWatch();
  GameEvents& events = GameSet::instance().events;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    StartLevel();
    Player* player = manager().player.get();
    ASSERT_NE(player, nullptr);
    Box* box = player->usingBox.get();
    ASSERT_NE(box, nullptr) << "the player takes slot 0's box when play starts";
    Monster* caught = SpawnOnMap("Sprout", 1);
    ASSERT_NE(caught, nullptr);
    for (int i = 0; i < row.captures; ++i) {
      events.captureMade.Emit(*caught, 1);
      EXPECT_FALSE(watcher->Poll());
    }
    for (int i = 0; i < row.throws; ++i) {
      events.boxThrown.Emit(*box);
      EXPECT_FALSE(watcher->Poll());
    }
    const std::optional<LevelResult> result = EndLevel(true);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->captures, row.captures);
    EXPECT_EQ(result->throws, row.throws);
    EXPECT_TRUE(result->won);
    // On the main page, between levels: counted nowhere.
    events.captureMade.Emit(*caught, 1);
    events.boxThrown.Emit(*box);
  }
}

TEST_F(LevelWatcherTest, ALevelLineNamesTheLevelShownItsMapAndHowItEnded) {
  LoadAndWatch();
  StartLevel();
  const float started = engine::Time::time();
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    ASSERT_FALSE(watcher->Poll()) << "frame " << frame;
  }
  const float played = engine::Time::time() - started;
  std::optional<LevelResult> first = EndLevel(false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Line().rfind("level 1 (map A): lost, ", 0), 0u) << first->Line();
  EXPECT_GT(first->gameSeconds, 1.5f);
  EXPECT_FLOAT_EQ(first->gameSeconds, played);
  EXPECT_EQ(first->Label(), "level 1 (map A) lost");

  // A second on the main page is not part of the next level.
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    ASSERT_FALSE(watcher->Poll()) << "frame " << frame;
  }
  StartLevel();  // a lost level is played again
  std::optional<LevelResult> again = EndLevel(true);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Label(), "level 1 (map A) won");
  EXPECT_LT(again->gameSeconds, 0.05f);

  StartLevel();
  std::optional<LevelResult> next = EndLevel(true);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Label(), "level 2 (map B) won");

  // The game-over panel opened from the main page, with no game panel before it, ends nothing.
  manager().gameOverUI->ShowUI(true);
  EXPECT_FALSE(watcher->Poll()) << "no level was played";
}

// A data asset without levels names no map (and divides by nothing).
TEST_F(LevelWatcherTest, WithoutLevelsInTheDataAssetALevelNamesNoMap) {
  LoadAndWatch();
  Tap("Canvas/MainPage/Content/Start");
  const auto levels = std::move(matter->allLevel);
  matter->allLevel.clear();
  EXPECT_FALSE(watcher->Poll());
  matter->allLevel = levels;
  std::optional<LevelResult> result = EndLevel(true);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Label(), "level 1 (map ) won");
}

}  // namespace
