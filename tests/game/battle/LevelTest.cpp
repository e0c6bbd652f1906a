// Whole levels on the real maps: the first level won by a capture and by a kill, and wave
// changes that recall the living player's monsters.
#include "tests/game/battle/BattleWorld.h"

#include "engine/nav/NavMeshAgent.h"
#include "tests/game/battle/LevelBot.h"

namespace battletest {
namespace {

using LevelTest = BattleWorld;

// Plays whole levels in fixed steps, from the first wave to the reported end. A test builds a map,
// starts play and drives the player by aim and touch or through LevelBot, then reads the map's
// wave index and monster lists, the box in hand and the results gathered in levelEnds. The wave
// index moves on as soon as a wave is cleared, while the next wave's monsters join the list only
// after the player's jump, so the tests step in between. Fallen enemies stay in the map's list,
// which is why lookups and counts must allow for them.
glm::vec3 Chest(const Monster& m) { return m.transform().position() + glm::vec3(0, 0.5f, 0); }

// Skips the fallen, which stay listed after a kill, and returns null when no living monster of the
// kind is left. The config lookup is dereferenced directly, so each living monster in the list
// needs an ID that matter knows.
Monster* FirstOfKind(const Map& map, const Matter& matter, MonsterKind kind) {
  for (const auto& m : map.allEnemyMonster)
    if (m && !m->isDie && matter.GetMonsterData(m->monsterID)->kind == kind) return m.get();
  return nullptr;
}

TEST_F(LevelTest, TheFirstLevelIsWonByCatchingItsMonsterThenThrowingItAtTheNextWavesEnemy) {
  Map* map = BuildMap("Meadow");
  StartPlay();
  Monster* wild = FirstOfKind(*map, *matter, MonsterKind::Pocket);
  ASSERT_TRUE(wild);
  EXPECT_EQ(FirstOfKind(*map, *matter, MonsterKind::Enemy), nullptr) << "the first wave only teaches catching";
  // The beam needs an empty box in hand: a filled one would make the touch a throw.
  ASSERT_TRUE(player->usingBox && player->usingBox->monsterID.empty());

  AimAt(Chest(*wild));
  player->DealTouch(true);
  // The aim is renewed in every check so that the beam follows the monster if it moves. The limit
  // of 200 steps is 4 s at 0.02 s a step, well over the 1.5 s a catch takes.
  ASSERT_TRUE(StepUntil(
      [&] {
        AimAt(Chest(*wild));
        return player->usingBox && !player->usingBox->monsterID.empty();
      },
      200));
  const std::string caught = wild->monsterID;
  EXPECT_EQ(player->usingBox->monsterID, caught);
  EXPECT_EQ(game().userData.allMonster[0].id, caught);
  // A caught monster counts as dead and is switched off, though the object can still be read here.
  EXPECT_TRUE(wild->isDie);
  EXPECT_FALSE(wild->gameObject().activeSelf());
  EXPECT_EQ(map->levelIndex, 1) << "the catch cleared the first wave";
  EXPECT_TRUE(levelEnds->ended.empty());
  // The finger has been down since the beam began. Without the skipped lift, this release would
  // throw the box that the catch has just filled.
  player->DealTouch(false);  // the caught monster's box is not thrown by this lift
  Steps(5);
  EXPECT_FALSE(player->usingBox->isThrowing);

  // The player jumps on; the second wave's enemy appears when the jump is done.
  Monster* enemy = nullptr;
  // The condition also stores the enemy it finds. Its limit of 180 steps is 3.6 s, longer than the
  // 2-s jump.
  ASSERT_TRUE(StepUntil([&] { return (enemy = FirstOfKind(*map, *matter, MonsterKind::Enemy)) != nullptr; }, 60 * 3));
  EXPECT_EQ(player->usingBox->monsterID, caught) << "the filled box stays in hand over the jump";

  // Throw it between the player and the enemy, then let the fight run.
  ThrowAt(glm::mix(player->transform().position(), enemy->transform().position(), 0.5f));
  // The hand is empty once the box has landed and given way to its monster, so the list of the
  // player's monsters is read only after this.
  ASSERT_TRUE(StepUntil([&] { return !player->usingBox; }, 300)) << "the box never landed";
  ASSERT_EQ(map->allPlayerMonster.size(), 1u);
  Monster* ally = map->allPlayerMonster[0].get();
  // The index is the roster slot that the catch filled, not a position in the list.
  EXPECT_EQ(ally->index, 0);
  EXPECT_EQ(ally->monsterID, caught);
  // Up to 3000 steps, or 60 s of game time, for the fight.
  ASSERT_TRUE(StepUntil([&] { return !levelEnds->ended.empty(); }, 60 * 50)) << "the fight never ended";
  // Comparing the whole list also fails on a second report, not just on a loss.
  EXPECT_EQ(levelEnds->ended, std::vector<bool>{true});
  EXPECT_TRUE(enemy->isDie);
  EXPECT_FALSE(ally->isDie);
  Steps(2);
  EXPECT_TRUE(AnimatorOf(*ally).GetCurrentAnimatorStateInfo(0).IsName("Happy"));
}


/// Holds the beam on `m` until the box in hand is filled (or `maxSteps` pass).
bool Catch(BattleWorld& w, Player& player, Monster& m, int maxSteps = 200) {
  // The finger is still down on return, whether or not the catch succeeded. The caller must lift
  // it.
  player.DealTouch(true);
  for (int i = 0; i < maxSteps; ++i) {
    if (player.usingBox && !player.usingBox->monsterID.empty()) break;
    glm::vec3 chest = m.transform().position() + glm::vec3(0, 0.5f, 0);
    (void)w;
    engine::Transform& view = *player.viewNode;
    // The angles set below are local, so the direction to the chest is first turned into the
    // player's frame.
    const glm::vec3 local = glm::inverse(player.transform().rotation()) * (chest - view.position());
    // Pitch is negated because a positive angle looks down: a local offset of (0, -1, 1) gives
    // pitch 45 and yaw 0, and (1, 0, 1) gives pitch 0 and yaw 45.
    view.SetLocalEulerAngles({-glm::degrees(std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z))),
                              glm::degrees(std::atan2(local.x, local.z)), 0.0f});
    engine::Engine::Step(kStep);
  }
  // Tested again because the last allowed step may have filled the box after the check in the
  // loop.
  return player.usingBox && !player.usingBox->monsterID.empty();
}

TEST_F(LevelTest, CatchingTheLastEnemyOfTheOnlyWaveWinsAtOnceAndTheLiftThrowsNothing) {
  Map* map = BuildMap("Pasture");  // one wave
  StartPlay();
  Monster* wild = FirstOfKind(*map, *matter, MonsterKind::Pocket);
  Monster* enemy = FirstOfKind(*map, *matter, MonsterKind::Enemy);
  Monster* ally = Spawn("Fluff", 1, {5, 0, -10});  // a player's monster already on the field
  // A blow equal to its remaining life is enough to kill. With the enemy gone first, the catch is
  // what clears the wave.
  enemy->HitMe(enemy->life);
  ASSERT_TRUE(levelEnds->ended.empty()) << "the wild monster still stands";
  ASSERT_TRUE(Catch(*this, *player, *wild));
  EXPECT_EQ(levelEnds->ended, std::vector<bool>{true});
  EXPECT_EQ(map->levelIndex, 1);
  EXPECT_TRUE(map->allEnemyMonster.size() == 1 && map->allEnemyMonster[0].get() == enemy) << "the caught one left the list";
  Steps(2);
  EXPECT_TRUE(AnimatorOf(*ally).GetCurrentAnimatorStateInfo(0).IsName("Happy"));
  Box* box = player->usingBox.get();
  player->DealTouch(false);  // the finger that made the catch comes up
  // Thirty steps leave time for a full swing and release, so a wrongly started throw would show.
  Steps(30);
  EXPECT_EQ(player->usingBox.get(), box);
  EXPECT_FALSE(box->isThrowing);
  EXPECT_EQ(box->transform().parent(), player->boxNode.get());
  map->CheckCanNextLevel();  // a later wave check does not end the level again
  EXPECT_EQ(levelEnds->ended.size(), 1u);
}

class WaveChange : public LevelTest {
 protected:
  void KillWaveZero(Map& map) {
    // Walks over a copy, so the loop stays valid even if a kill changes the map's own list.
    for (const auto& m : std::vector<engine::Ref<Monster>>(map.allEnemyMonster))
      if (m && !m->isDie) m->HitMe(100000);
  }
};

TEST_F(WaveChange, TheLivingPlayersMonstersAreRecalledAndTheHandHoldsTheLaterOnesBox) {
  Map* map = BuildMap("Canyon");
  StartPlay();
  ASSERT_EQ(map->allLevelPart.size(), 2u);
  const std::size_t waveZero = map->allEnemyMonster.size();
  Monster* earlier = Spawn("Sprout", 1, {-3, 0, -20});
  Monster* later = Spawn("Flamo", 2, {3, 0, -20});
  // A Ref turns false once its monster is destroyed. The raw pointers must not be used after the
  // recall.
  engine::Ref<Monster> earlierRef = earlier, laterRef = later;
  KillWaveZero(*map);
  EXPECT_EQ(map->levelIndex, 1);
  EXPECT_EQ(map->allEnemyMonster.size(), waveZero) << "the next wave waits for the player to land";
  Steps(50);  // halfway through the jump
  EXPECT_GT(player->transform().position().y, 1.0f) << "the player is in the air";
  EXPECT_TRUE(earlierRef && laterRef);
  EXPECT_EQ(AnimatorOf(*later).GetFloat("Speed"), 0.0f) << "no living enemy: nothing to chase";
  // Together with the 50 steps before, this makes 105 steps, or 2.1 s.
  Steps(55);  // the 2-s turn is over
  const glm::vec3 landing = map->allLevelPart[1].playerPos->position();
  EXPECT_LT(glm::distance(player->transform().position(), landing), 1e-3f);
  // The dead of wave zero are still counted: three dead and two newcomers would make five.
  EXPECT_EQ(map->allEnemyMonster.size(), waveZero + map->allLevelPart[1].all.size());
  EXPECT_TRUE(map->allPlayerMonster.empty());
  EXPECT_FALSE(earlierRef);
  EXPECT_FALSE(laterRef);
  ASSERT_TRUE(player->usingBox);
  // Both monsters are recalled but the hand holds one box, so the later one in the list decides.
  EXPECT_EQ(player->usingBox->monsterID, "Flamo");
  EXPECT_EQ(player->usingBox->index, 2);
  EXPECT_TRUE(levelEnds->ended.empty());
}

TEST_F(WaveChange, AFallenPlayersMonsterStaysWhereItFellAndInTheList) {
  Map* map = BuildMap("Canyon");
  StartPlay();
  Monster* fallen = Spawn("Sprout", 1, {-3, 0, -20});
  fallen->HitMe(fallen->life);
  engine::Ref<Monster> fallenRef = fallen;
  // Kept to compare identity: a new box with the same content would not pass.
  Box* held = player->usingBox.get();
  const glm::vec3 where = fallen->transform().position();
  KillWaveZero(*map);
  Steps(110);
  EXPECT_EQ(map->levelIndex, 1);
  ASSERT_TRUE(fallenRef);
  ASSERT_EQ(map->allPlayerMonster.size(), 1u);
  EXPECT_EQ(map->allPlayerMonster[0].get(), fallen);
  EXPECT_LT(glm::distance(fallen->transform().position(), where), 1e-3f);
  EXPECT_EQ(player->usingBox.get(), held) << "nothing recalled: the hand keeps its box";
}

TEST_F(WaveChange, RemovingAMonsterThatIsNotListedChangesNothing) {
  Map* map = BuildMap("Canyon");
  Monster* listed = Spawn("Sprout", 1, {-3, 0, -20});
  // Made straight from its template instead of through Spawn, so the map does not have it in its
  // list.
  Monster* stranger = engine::Instantiate(*matter->GetMonsterData("Aqua")->monster)->GetComponent<Monster>();
  map->RemovePlayerMonster(stranger);
  ASSERT_EQ(map->allPlayerMonster.size(), 1u);
  EXPECT_EQ(map->allPlayerMonster[0].get(), listed);
}

// Every level can be won by a player who catches wild monsters and throws them at enemies,
// starting from an empty roster at the level where the map first appears.
class EveryLevel : public LevelTest, public testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(EveryLevel, IsWonByABotThatCatchesAndThrows) {
  const auto [id, level] = GetParam();
  // Set before the map is built, so that the build and the whole run see this level.
  game().userData.Level = level;
  Map* map = BuildMap(id);
  StartPlay();
  LevelBot bot(*player, *matter);
  const int waves = static_cast<int>(map->allLevelPart.size());
  int steps = 0;
  // Stops at the first reported end or after 20000 steps, which is 400 s of game time. The bot
  // acts before each step, as it requires.
  for (; steps < 50 * 400 && levelEnds->ended.empty(); ++steps) {
    bot.Act(*map);
    Steps(1);
  }
  ASSERT_EQ(levelEnds->ended, std::vector<bool>{true}) << id << " after " << steps * kStep << " s, wave "
                                                      << map->levelIndex << " of " << waves;
  // The index ends one past the last wave: a map with one wave finishes at 1.
  EXPECT_EQ(map->levelIndex, waves);
  RecordProperty("game_seconds", std::to_string(steps * kStep));
}

// Each pair is a map and the level to start from. The map's name also becomes the test's name, so
// a failure shows which map it was.
INSTANTIATE_TEST_SUITE_P(Maps, EveryLevel,
                         testing::Values(std::make_pair("Meadow", 0), std::make_pair("Pasture", 1), std::make_pair("Canyon", 2),
                                         std::make_pair("Gorge", 3), std::make_pair("Frost", 4), std::make_pair("Glacier", 5),
                                         std::make_pair("Caldera", 6), std::make_pair("Volcano", 7)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace battletest
