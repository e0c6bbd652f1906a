// Whole levels on the real maps: the first level won by a capture and by a kill, and wave
// changes that recall the living player's monsters.
#include "tests/game/battle/BattleWorld.h"

#include "engine/nav/NavMeshAgent.h"

namespace battletest {
namespace {

using LevelTest = BattleWorld;

glm::vec3 Chest(const Monster& m) { return m.transform().position() + glm::vec3(0, 0.5f, 0); }

Monster* FirstOfKind(const Map& map, const Matter& matter, MonsterKind kind) {
  for (const auto& m : map.allEnemyMonster)
    if (m && !m->isDie && matter.GetMonsterData(m->monsterID)->kind == kind) return m.get();
  return nullptr;
}

TEST_F(LevelTest, TheFirstLevelIsWonByCatchingItsMonsterAndThrowingItAtTheEnemy) {
  Map* map = BuildMap("Meadow");
  StartPlay();
  Monster* wild = FirstOfKind(*map, *matter, MonsterKind::Pocket);
  Monster* enemy = FirstOfKind(*map, *matter, MonsterKind::Enemy);
  ASSERT_TRUE(wild && enemy);
  ASSERT_TRUE(player->usingBox && player->usingBox->monsterID.empty());

  AimAt(Chest(*wild));
  player->DealTouch(true);
  ASSERT_TRUE(StepUntil(
      [&] {
        AimAt(Chest(*wild));
        return player->usingBox && !player->usingBox->monsterID.empty();
      },
      200));
  const std::string caught = wild->monsterID;
  EXPECT_EQ(player->usingBox->monsterID, caught);
  EXPECT_EQ(game().userData.allMonster[0].id, caught);
  EXPECT_TRUE(wild->isDie);
  EXPECT_FALSE(wild->gameObject().activeSelf());
  ASSERT_EQ(map->allEnemyMonster.size(), 1u);
  EXPECT_TRUE(gameOver->shown.empty());
  player->DealTouch(false);  // the caught monster's box is not thrown by this lift
  Steps(5);
  EXPECT_FALSE(player->usingBox->isThrowing);

  // Throw it between the player and the enemy, then let the fight run.
  ThrowAt(glm::mix(player->transform().position(), enemy->transform().position(), 0.5f));
  ASSERT_TRUE(StepUntil([&] { return !player->usingBox; }, 300)) << "the box never landed";
  ASSERT_EQ(map->allPlayerMonster.size(), 1u);
  Monster* ally = map->allPlayerMonster[0].get();
  EXPECT_EQ(ally->index, 0);
  EXPECT_EQ(ally->monsterID, caught);
  ASSERT_TRUE(StepUntil([&] { return !gameOver->shown.empty(); }, 60 * 50)) << "the fight never ended";
  EXPECT_EQ(gameOver->shown, std::vector<bool>{true});
  EXPECT_TRUE(enemy->isDie);
  EXPECT_FALSE(ally->isDie);
  Steps(2);
  EXPECT_TRUE(AnimatorOf(*ally).GetCurrentAnimatorStateInfo(0).IsName("Happy"));
}

}  // namespace
}  // namespace battletest
