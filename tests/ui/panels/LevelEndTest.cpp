// The end of a level happens once: a second blow that reaches the player, or one that reaches
// it between levels, changes nothing. Checked with the real game-over panel, which reports the
// level end and counts the interstitial.
#include "tests/ui/support/BattleUiScene.h"

#include "ui/panels/GameOverUI.h"

namespace battletest {
namespace {

class LevelEndTest : public BattleUiWorld {
 protected:
  void SetUp() override {
    BattleUiWorld::SetUp();
    panel = engine::GameObject::Create("GameOverPanel")->AddComponent<GameOverUI>();
    manager->gameOverUI = panel;
    map = BuildMap("Pasture");  // one wave
  }
  GameOverUI* panel = nullptr;
  Map* map = nullptr;
};

TEST_F(LevelEndTest, TwoBlowsInARowOpenTheLostPanelOnceReportOneEndAndCountOneInterstitial) {
  EXPECT_CALL(*sdk, LevelEnd(std::string("1"), Palvo::StageResult::StageFail)).Times(1);
  EXPECT_CALL(*sdk, LevelEnd(testing::An<const std::string&>(), Palvo::StageResult::StageSucc)).Times(0);
  EXPECT_CALL(*sdk, ShowInterstitialAd(testing::_, testing::_, testing::_)).Times(testing::AtMost(1));
  StartPlay();
  player->HitMe();
  player->HitMe();
  Steps(2);
  EXPECT_EQ(game().userData.insertNum, 1);
  EXPECT_EQ(Plays(matter->loseAudio), 1);
  EXPECT_FALSE(game().canFight);
}

TEST_F(LevelEndTest, ABlowThatReachesThePlayerWhileNoLevelIsPlayedDoesNothing) {
  EXPECT_CALL(*sdk, LevelEnd(testing::An<const std::string&>(), testing::_)).Times(0);
  game().canFight = false;  // the main page: the map stands, nothing is being played
  player->HitMe();
  Steps(1);
  EXPECT_EQ(game().userData.insertNum, 0);
  EXPECT_EQ(Plays(matter->loseAudio), 0);
}

TEST_F(LevelEndTest, AnEnemyBlowAfterTheWinDoesNotAlsoLoseTheLevel) {
  EXPECT_CALL(*sdk, LevelEnd(std::string("1"), Palvo::StageResult::StageSucc)).Times(1);
  EXPECT_CALL(*sdk, LevelEnd(testing::An<const std::string&>(), Palvo::StageResult::StageFail)).Times(0);
  StartPlay();
  for (const auto& m : std::vector<engine::Ref<Monster>>(map->allEnemyMonster)) m->HitMe(100000);
  EXPECT_EQ(game().userData.insertNum, 1);
  player->HitMe();  // a blow whose attack began before the end
  Steps(1);
  EXPECT_EQ(game().userData.insertNum, 1);
}

TEST_F(LevelEndTest, ACatchTheBeamCompletesAfterTheLevelWasLostDoesNotAlsoWinIt) {
  EXPECT_CALL(*sdk, LevelEnd(std::string("1"), Palvo::StageResult::StageFail)).Times(1);
  EXPECT_CALL(*sdk, LevelEnd(testing::An<const std::string&>(), Palvo::StageResult::StageSucc)).Times(0);
  StartPlay();
  Monster* wild = nullptr;
  for (const auto& m : map->allEnemyMonster)
    if (matter->GetMonsterData(m->monsterID)->kind == MonsterKind::Pocket)
      wild = m.get();
    else
      m->HitMe(100000);  // only the wild one is left
  ASSERT_NE(wild, nullptr);
  player->DealTouch(true);
  for (int i = 0; i < 40; ++i) {
    AimAt(wild->transform().position() + glm::vec3(0, 0.5f, 0));
    Steps(1);
  }
  player->HitMe();  // the wild one's blow lands while the beam rests on it
  for (int i = 0; i < 60; ++i) {
    AimAt(wild->transform().position() + glm::vec3(0, 0.5f, 0));
    Steps(1);
  }
  EXPECT_EQ(game().userData.insertNum, 1);
  EXPECT_EQ(map->levelIndex, 0);
}

}  // namespace
}  // namespace battletest
