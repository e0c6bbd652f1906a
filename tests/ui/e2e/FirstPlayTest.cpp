// A newcomer's first moments in the real game scene with its real content, through pointer
// events only: a player who does nothing on the first level is still playing 15 s after Start,
// and at the start of every level a press held without any drag catches a monster, because
// the level's start pose puts the crosshair on its first wave.
#include "tests/ui/support/FingerBot.h"
#include "tests/ui/support/GameSession.h"

#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"

#include <gtest/gtest.h>

namespace {

bool Shown(const char* path) {
  engine::GameObject* go = GameSession::Find(path);
  return go && go->activeInHierarchy();
}

// The main page of level `level` (0-based) with its map built, then Start tapped.
void StartLevel(int level) {
  GameSet::instance().userData.Level = level;
  GameSession::Manager().SetMapState();
  GameSession::Frames(30);
  ASSERT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Start"));
  GameSession::Frames(2);
  ASSERT_TRUE(Shown("Canvas/GamePanel"));
}

TEST(FirstPlay, APlayerWhoDoesNothingOnTheFirstLevelIsStillPlaying15SecondsAfterStart) {
  GameSession session("English");
  GameSession::Frames(30);
  ASSERT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Start"));
  GameSession::Frames(15 * 60);
  EXPECT_TRUE(Shown("Canvas/GamePanel"));
  EXPECT_FALSE(Shown("Canvas/GameOverPanel")) << "the level ended with no input";
  EXPECT_TRUE(GameSet::instance().canFight);
  // The monster to catch is still coming: it is on the field, alive and walking.
  Map* map = GameSession::CurrentMap();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->allEnemyMonster.size(), 1u);
  EXPECT_FALSE(map->allEnemyMonster[0]->isDie);
}

TEST(FirstPlay, OnEveryLevelAPressHeldWithoutDraggingCatchesAMonsterOfTheFirstWave) {
  const int levels = [] {
    GameSession probe("English");
    return static_cast<int>(GameSet::instance().matter->allLevel.size());
  }();
  ASSERT_GE(levels, 1);
  for (int level = 0; level < levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    GameSession session("English");
    StartLevel(level);
    if (HasFatalFailure()) return;
    Map* map = GameSession::CurrentMap();
    ASSERT_NE(map, nullptr);
    const std::vector<engine::Ref<Monster>> firstWave = map->allEnemyMonster;
    Player& player = *GameSession::Manager().player;
    ASSERT_TRUE(player.usingBox && player.usingBox->monsterID.empty()) << "a new player starts with an empty box";
    FingerBot finger;
    finger.Down();
    for (int frame = 0; frame < 120 && player.usingBox && player.usingBox->monsterID.empty(); ++frame)
      GameSession::Frames(1);
    finger.Up();
    ASSERT_TRUE(player.usingBox) << "no box in hand";
    const std::string caught = player.usingBox->monsterID;
    EXPECT_FALSE(caught.empty()) << "the beam through the start crosshair caught nothing in 2 s";
    bool fromFirstWave = false;
    for (const auto& m : firstWave) fromFirstWave |= m && m->monsterID == caught && m->isDie;
    EXPECT_TRUE(fromFirstWave) << caught;
  }
}

}  // namespace
