// The level watcher on the game scene, its state set by hand: a level starts when the game
// panel appears, ends once when the game-over panel appears, and counts a capture or a throw
// when one begins, not for every frame it lasts.
#include "LevelWatcher.h"

#include "tests/ui/support/GameSceneFixture.h"

#include "engine/core/Time.h"
#include "game/battle/Box.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameOverUI.h"

#include <vector>

namespace {

class LevelWatcherTest : public GameSceneFixture {
 protected:
  // Starts a level from the main page, polling the watcher every frame as the session does.
  void StartLevel() {
    Tap("Canvas/MainPage/Content/Start");
    EXPECT_FALSE(watcher.Poll());
  }
  // Ends the level with the game-over panel; returns what the watcher reports in that frame.
  std::optional<LevelResult> EndLevel(bool won) {
    manager().gameOverUI->ShowUI(won);
    std::optional<LevelResult> result = watcher.Poll();
    EXPECT_FALSE(watcher.Poll()) << "a level ends once";
    Seconds(0.5f);
    Tap(won ? "Canvas/GameOverPanel/Content/Win/Body/Continue" : "Canvas/GameOverPanel/Content/Lose/Body/Continue");
    Frames(1);
    EXPECT_FALSE(watcher.Poll());
    return result;
  }

  LevelWatcher watcher;
};

TEST_F(LevelWatcherTest, CapturesAndThrowsCountWhenTheyBeginNotWhileTheyLast) {
  struct Row {
    const char* what;
    std::vector<int> skipTouch;  // the player's flag, poll after poll (a capture sets it)
    std::vector<int> throwing;   // the box in hand's flight flag, poll after poll
    int captures;
    int throws;
  };
  const std::vector<Row> rows = {
      {"nothing happens", {0, 0, 0}, {0, 0, 0}, 0, 0},
      {"a capture with the finger held for ten frames", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, 1, 0},
      {"two captures", {1, 1, 0, 0, 1, 1, 1}, {}, 2, 0},
      {"a throw in flight for six frames", {}, {1, 1, 1, 1, 1, 1}, 0, 1},
      {"three throws", {}, {1, 0, 1, 1, 0, 1}, 0, 3},
  };
  LoadGameScene();
  EXPECT_FALSE(watcher.Poll()) << "the scene's first frame starts no level";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    StartLevel();
    Player* player = manager().player.get();
    ASSERT_NE(player, nullptr);
    for (int on : row.skipTouch) {
      player->skipTouch = on != 0;
      EXPECT_FALSE(watcher.Poll());
    }
    player->skipTouch = false;
    if (!row.throwing.empty()) {
      Box* box = player->usingBox.get();
      ASSERT_NE(box, nullptr) << "the player takes slot 0's box when play starts";
      for (int on : row.throwing) {
        box->isThrowing = on != 0;
        EXPECT_FALSE(watcher.Poll());
      }
      box->isThrowing = false;
    }
    const std::optional<LevelResult> result = EndLevel(true);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->captures, row.captures);
    EXPECT_EQ(result->throws, row.throws);
    EXPECT_TRUE(result->won);
  }
}

TEST_F(LevelWatcherTest, ALevelLineNamesTheLevelShownItsMapAndHowItEnded) {
  LoadGameScene();
  EXPECT_FALSE(watcher.Poll());  // watched from the first frame, as a session does
  StartLevel();
  const float started = engine::Time::time();
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    ASSERT_FALSE(watcher.Poll()) << "frame " << frame;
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
    ASSERT_FALSE(watcher.Poll()) << "frame " << frame;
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
  EXPECT_FALSE(watcher.Poll()) << "no level was played";
}

// A data asset without levels names no map (and divides by nothing).
TEST_F(LevelWatcherTest, WithoutLevelsInTheDataAssetALevelNamesNoMap) {
  LoadGameScene();
  EXPECT_FALSE(watcher.Poll());
  Tap("Canvas/MainPage/Content/Start");
  const auto levels = std::move(matter->allLevel);
  matter->allLevel.clear();
  EXPECT_FALSE(watcher.Poll());
  matter->allLevel = levels;
  std::optional<LevelResult> result = EndLevel(true);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Label(), "level 1 (map ) won");
}

}  // namespace
