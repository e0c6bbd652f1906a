// The life bars over the monsters of a real battle, which the game manager's panel half gives
// each monster as it is configured: coloured by the monster's side, gone when a blow kills it
// and with the map that held it.
#include "tests/ui/support/BattleUiScene.h"

#include "engine/ui/Image.h"
#include "game/battle/Box.h"
#include "game/battle/MonsterSide.h"
#include "ui/widgets/LifeBarUI.h"

namespace battletest {
namespace {

class LifeBarsInBattle : public BattleUiWorld {};

struct KillRow {
  int life;
  int hitPower;
  bool dies;
};

TEST_F(LifeBarsInBattle, AMonsterKeepsItsBarUntilABlowKillsIt) {
  BuildEmptyMap("Meadow");
  Steps(1);
  for (const KillRow row : {KillRow{10, 10, true}, KillRow{10, 9, false}, KillRow{10, 25, true}}) {
    SCOPED_TRACE(row.hitPower);
    Monster* m = Spawn("Grim", -1, {3, 0, 0});
    Spawn("Grim", -1, {6, 0, 0});  // another enemy stands: the wave goes on
    ASSERT_TRUE(m->lifeBar) << "given as the monster was configured";
    m->life = row.life;
    m->HitMe(row.hitPower);
    EXPECT_EQ(static_cast<bool>(m->lifeBar), !row.dies);
  }
}

// The bar's colour is the side's (three sides, not two) and the three read apart.
TEST_F(LifeBarsInBattle, EachSideShowsItsOwnBarColour) {
  BuildEmptyMap("Meadow");
  Steps(1);
  struct Row {
    const char* id;
    int index;
    ShownSide side;
  };
  std::vector<glm::vec4> bars;
  for (const Row row : {Row{"Sprout", -1, ShownSide::Wild}, Row{"Grim", -1, ShownSide::Enemy},
                        Row{"Sprout", 0, ShownSide::Own}}) {
    SCOPED_TRACE(std::string(row.id) + " " + std::to_string(row.index));
    Monster* m = Spawn(row.id, row.index, {0, 0, 4});
    Steps(1);
    ASSERT_EQ(SideOf(*m), row.side);
    ASSERT_TRUE(m->lifeBar);
    bars.push_back(m->lifeBar->bar_write->color);
    EXPECT_EQ(bars.back(), ColorsOf(row.side).bar);
  }
  for (std::size_t a = 0; a < bars.size(); ++a)
    for (std::size_t b = a + 1; b < bars.size(); ++b)
      EXPECT_GT(glm::distance(glm::vec3(bars[a]), glm::vec3(bars[b])), 0.3f) << a << " and " << b;
}

TEST_F(LifeBarsInBattle, AMonsterAsleepInItsBoxHasNoBarAndGetsOneWhenTheBoxLandsAndReleasesIt) {
  Map* map = BuildEmptyMap("Meadow");
  Steps(1);
  game().canFight = true;
  player->TakeBox("Rocky", 1);
  Steps(1);
  engine::Ref<Box> box = player->usingBox;
  ASSERT_EQ(box->monsterNode->childCount(), 1);
  Monster* asleep = box->monsterNode->GetChild(0)->gameObject().GetComponent<Monster>();
  ASSERT_NE(asleep, nullptr);
  EXPECT_FALSE(asleep->lifeBar);
  ThrowAt(player->transform().position() + glm::vec3(0, 0, 6));
  ASSERT_TRUE(StepUntil([&] { return !box; }, 200)) << "the box never landed";
  ASSERT_EQ(map->allPlayerMonster.size(), 1u);
  Monster* released = map->allPlayerMonster[0].get();
  ASSERT_TRUE(released->lifeBar);
  EXPECT_EQ(released->lifeBar->transform().parent(), manager->TopUINode.get());
}

TEST_F(LifeBarsInBattle, DestroyingTheMapTakesItsMonstersAndTheirLifeBars) {
  Map* map = BuildMap("Canyon");
  Monster* ally = Spawn("Sprout", 1, {-3, 0, -20});
  engine::Ref<LifeBarUI> bar = ally->lifeBar;
  engine::Ref<LifeBarUI> enemyBar = map->allEnemyMonster[0]->lifeBar;
  ASSERT_TRUE(bar && enemyBar);
  EXPECT_EQ(bar->transform().parent(), manager->TopUINode.get());
  engine::Destroy(&map->gameObject());
  Steps(1);
  EXPECT_FALSE(bar);
  EXPECT_FALSE(enemyBar);
  EXPECT_EQ(manager->TopUINode->childCount(), 0);
}

}  // namespace
}  // namespace battletest
