// The monsters' fight on a real map: blows and their damage, taking blows, choosing targets,
// chasing, the attack cool-down, and the enemy that walks to the player.
#include "tests/game/battle/BattleWorld.h"

#include <algorithm>

#include "game/battle/MonsterSide.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace battletest {
namespace {

// Puts monsters at chosen distances on an empty map and checks how they strike, take blows, choose
// targets and walk. Some tests call the attack clip's hit event or HitMe directly, with no step
// between, so that one rule is seen alone; others step the whole battle and watch targets, timers
// and animator values. The game's canFight switch decides whether monsters act at all, so tests
// set it before they step or strike. Many scenes hold a spare enemy, because the fall of the last
// one ends the wave. The closing tests compare the look of the three sides.
class FightTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    map = BuildEmptyMap("Meadow");
    Steps(1);
  }
  Map* map = nullptr;
};

// A blow lands on the attack clip's hit event.
void HitEvent(Monster& m) { m.ani->Call(); }

// One blow: the attacker's index (-1 for an enemy, 0 and up for the player's side), its power, and
// the life the target should lose.
struct DamageRow {
  int attackerIndex;
  int power;
  int expectedLoss;
};

TEST_F(FightTest, ALandedBlowDealsPowerTimesTwoForThePlayersSideAndPowerForEnemies) {
  // Index 0 with power 3 takes 6, index -1 takes 3, and index 2 with power 5 takes 10: the
  // doubling goes with the side, not with the index.
  for (const DamageRow row : {DamageRow{0, 3, 6}, DamageRow{-1, 3, 3}, DamageRow{2, 5, 10}}) {
    SCOPED_TRACE(row.attackerIndex);
    game().canFight = true;
    Monster* attacker = Spawn("Sprout", row.attackerIndex, {0, 0, 0});
    // The target is put on the other side, half a unit away and within reach.
    Monster* target = Spawn("Grim", row.attackerIndex == -1 ? 1 : -1, {0.5f, 0, 0});
    attacker->power = row.power;
    attacker->atkTarget = target;
    const int before = target->life;
    // Effects and sounds of earlier rows may still be there, so each row checks the difference and
    // not the total.
    const int effects = RootObjectsNamed("HitEff");
    const int sounds = FightSounds();
    HitEvent(*attacker);
    EXPECT_EQ(before - target->life, row.expectedLoss);
    EXPECT_EQ(RootObjectsNamed("HitEff"), effects + 1);
    EXPECT_EQ(FightSounds(), sounds + 1);
    engine::Destroy(&attacker->gameObject());
    engine::Destroy(&target->gameObject());
    map->allEnemyMonster.clear();
    map->allPlayerMonster.clear();
    Steps(1);
  }
}

TEST_F(FightTest, ABlowOutOfReachAtTheHitFrameMissesAndSpawnsNothing) {
  game().canFight = true;
  Monster* attacker = Spawn("Sprout", 0, {0, 0, 0});
  // Just past the 0.8 that the walking test below takes as close enough. The target is set by
  // hand, so distance alone makes the blow miss.
  Monster* target = Spawn("Grim", -1, {0.81f, 0, 0});
  attacker->atkTarget = target;
  const int before = target->life;
  HitEvent(*attacker);
  EXPECT_EQ(target->life, before);
  EXPECT_EQ(RootObjectsNamed("HitEff"), 0);
  EXPECT_EQ(FightSounds(), 0);
}

struct LifeRow {
  int life;
  int hitPower;
  int lifeAfter;
  bool dies;
};

TEST_F(FightTest, HitMeTakesLifeAndKillsWhenTheBlowIsAtLeastTheLifeLeft) {
  // Against a life of 10, a blow of 10 kills, 9 leaves 1, and 25 leaves 0 rather than -15.
  for (const LifeRow row : {LifeRow{10, 10, 0, true}, LifeRow{10, 9, 1, false}, LifeRow{10, 25, 0, true}}) {
    SCOPED_TRACE(row.hitPower);
    Monster* m = Spawn("Grim", -1, {3, 0, 0});
    Spawn("Grim", -1, {6, 0, 0});  // another enemy stands: the wave goes on
    m->life = row.life;
    const int deaths = Plays(matter->MonsterDieAudio);
    m->HitMe(row.hitPower);
    EXPECT_EQ(m->life, row.lifeAfter);
    EXPECT_EQ(m->isDie, row.dies);
    EXPECT_EQ(Plays(matter->MonsterDieAudio) - deaths, row.dies ? 1 : 0);
    if (row.dies) {
      EXPECT_FALSE(m->col->enabled());
      EXPECT_TRUE(m->gameObject().activeSelf()) << "a monster killed in battle stays on the field";
      // The collider goes off within HitMe, but the animator needs a step before it reports the
      // new state.
      Steps(1);
      EXPECT_TRUE(AnimatorOf(*m).GetCurrentAnimatorStateInfo(0).IsName("Die"));
    }
  }
  EXPECT_TRUE(levelEnds->ended.empty());
}

TEST_F(FightTest, ADeadMonsterTakesNothing) {
  Monster* m = Spawn("Grim", -1, {3, 0, 0});
  Spawn("Grim", -1, {6, 0, 0});
  m->HitMe(m->life);
  ASSERT_TRUE(m->isDie);
  // Counted after the killing blow, so any further sound would come from the blow on the fallen
  // monster.
  const int sounds = FightSounds();
  m->HitMe(5);
  EXPECT_EQ(m->life, 0);
  EXPECT_EQ(FightSounds(), sounds);
}

TEST_F(FightTest, TheNearestLivingOpponentIsChosenAndTheFirstInListOrderWinsATie) {
  game().canFight = true;
  // From here the first two stand 3 away and the fallen one 1 away. The offsets -3 and 3 give
  // exactly equal distances, so list order alone decides.
  Monster* enemy = Spawn("Grim", -1, {0, 0, 5});
  Monster* first = Spawn("Sprout", 0, {-3, 0, 5});
  Monster* second = Spawn("Flamo", 1, {3, 0, 5});  // just as near
  Monster* fallen = Spawn("Aqua", 2, {0, 0, 4});   // nearest, but down
  fallen->HitMe(fallen->life);
  Steps(1);
  EXPECT_EQ(enemy->atkTarget.get(), first);
  EXPECT_EQ(first->atkTarget.get(), enemy);
  EXPECT_EQ(second->atkTarget.get(), enemy);
}

TEST_F(FightTest, AnEnemyWhoseTargetFallsTakesTheNextThenWalksToThePlayerAndLosesTheLevel) {
  game().canFight = true;
  const glm::vec3 start{0, 0, 2};
  Monster* enemy = Spawn("Grim", -1, start);
  Monster* near = Spawn("Sprout", 0, start + glm::vec3(0, 0, -4));
  Monster* far = Spawn("Flamo", 1, start + glm::vec3(0, 0, 6));
  // If these two fought, the enemy might fall or be met halfway, and the order of its targets
  // would no longer be sure.
  near->SetEnabled(false);  // the two stand still and do not fight back
  far->SetEnabled(false);
  Steps(1);
  // The distances are 4 and 6, so the first choice is the nearer one.
  ASSERT_EQ(enemy->atkTarget.get(), near);
  ASSERT_TRUE(StepUntil([&] { return glm::distance(enemy->transform().position(), near->transform().position()) < 0.8f; }, 400))
      << "the enemy never reached its target";
  near->HitMe(near->life);
  Steps(2);
  EXPECT_EQ(enemy->atkTarget.get(), far);
  far->HitMe(far->life);
  Steps(2);
  EXPECT_FALSE(enemy->atkTarget);
  EXPECT_GT(AnimatorOf(*enemy).GetFloat("Speed"), 0.5f) << "walking to the player";
  // Thirty seconds at 50 steps a second, a generous limit for the walk.
  ASSERT_TRUE(StepUntil([&] { return !levelEnds->ended.empty(); }, 50 * 30)) << "the enemy never reached the player";
  // Comparing the whole list also shows that the level ended once, not again with each later blow.
  EXPECT_EQ(levelEnds->ended, std::vector<bool>{false});
  EXPECT_LT(glm::distance(enemy->transform().position(), player->transform().position()), 0.8f);
  EXPECT_FALSE(game().canFight);
}

TEST_F(FightTest, AttacksStartOnTheFirstStepInReachThenCeilOfTheCoolDownPlusOneStepsApart) {
  // Times that binary floats hold exactly, so the count is the arithmetic's and not rounding's.
  constexpr float kDt = 1.0f / 64.0f;
  // 1/64 is a power of two, so 0.75 and 0.5078125 are whole or half multiples of it and counting
  // down loses nothing.
  engine::Engine::SetFixedDeltaTime(kDt);
  game().canFight = true;
  Monster* attacker = Spawn("Zappy", 0, {0, 0, 0});
  Monster* target = Spawn("Brute", -1, {0.4f, 0, 0});
  target->SetEnabled(false);
  // Enough life to outlast every blow of both rounds; a target that fell would end the attacks
  // early.
  target->life = target->maxLife = 1000000;
  for (const float coolDown : {0.75f, 0.5078125f}) {  // 48 steps; 32.5 steps
    SCOPED_TRACE(coolDown);
    attacker->atkCD = coolDown;
    // Each round starts with the cool-down already run out, whatever the round before left in the
    // timer.
    attacker->cdTimer = 0.0f;
    std::vector<int> starts;
    for (int step = 0; step < 200; ++step) {
      const float before = attacker->cdTimer;
      engine::Engine::Step(kDt);
      // Between attacks the timer does not rise, so a rise within a step marks the start of an
      // attack.
      if (attacker->cdTimer > before) starts.push_back(step);
    }
    ASSERT_GE(starts.size(), 3u);
    EXPECT_LE(starts[0], 1) << "the first attack starts as soon as the target is in reach (after choosing it)";
    // For 0.75 this is 48 + 1 = 49 steps; for 0.5078125 it is 32.5 rounded up to 33, plus 1, so
    // 34.
    const int apart = static_cast<int>(std::ceil(coolDown / kDt)) + 1;
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], apart);
  }
  EXPECT_LT(target->life, target->maxLife) << "the hit frames landed";
}

TEST_F(FightTest, WhileMonstersMayNotFightTheyStandWithTheirAgentsOff) {
  Monster* enemy = Spawn("Grim", -1, {0, 0, 2});
  Monster* ally = Spawn("Sprout", 0, {0, 0, -2});
  // Switched off before the first step, so neither monster gets a chance to pick the other as its
  // target.
  game().canFight = false;
  Steps(5);
  for (Monster* m : {enemy, ally}) {
    EXPECT_FALSE(m->nav->enabled());
    EXPECT_EQ(AnimatorOf(*m).GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(m->atkTarget);
  }
}

TEST_F(FightTest, ThePlayersMonstersWithNoLivingEnemyStandStill) {
  game().canFight = true;
  Monster* ally = Spawn("Sprout", 0, {0, 0, -2});
  Monster* enemy = Spawn("Grim", -1, {0, 0, 6});
  Spawn("Grim", -1, {6, 0, 6});
  enemy->HitMe(enemy->life);
  // The last in the list is the Grim spawned last, so with this blow no enemy is left standing.
  map->allEnemyMonster.back()->HitMe(1000);
  const glm::vec3 at = ally->transform().position();
  Steps(50);
  EXPECT_FALSE(ally->atkTarget);
  EXPECT_EQ(AnimatorOf(*ally).GetFloat("Speed"), 0.0f);
  // Standing still on the ground: it may settle onto the navigation mesh's surface, not walk.
  const glm::vec3 now = ally->transform().position();
  // Height is left out of the distance; in the plane it may shift by less than 0.05 over a whole
  // second.
  EXPECT_LT(glm::distance(glm::vec2(now.x, now.z), glm::vec2(at.x, at.z)), 0.05f);
}

// A monster that has gone down lands no blow, also not the one of an attack it began before.
TEST_F(FightTest, AFallenMonsterLandsNoBlowOfAnAttackItStartedBeforeItFell) {
  game().canFight = true;
  Monster* attacker = Spawn("Grim", -1, {0, 0, 0});
  Monster* target = Spawn("Sprout", 0, {0.4f, 0, 0});
  // Keeps the wave open after the attacker's fall, so the missing blow is owed to the fall and not
  // to a finished level.
  Spawn("Grim", -1, {6, 0, 6});
  // Target set and 0.4 away: without the fall this blow would land.
  attacker->atkTarget = target;
  attacker->HitMe(attacker->life);
  ASSERT_TRUE(attacker->isDie);
  const int before = target->life;
  HitEvent(*attacker);
  EXPECT_EQ(target->life, before);
  EXPECT_EQ(RootObjectsNamed("HitEff"), 0);
}

TEST_F(FightTest, NoBlowLandsOnceTheLevelIsOver) {
  game().canFight = true;
  Monster* attacker = Spawn("Sprout", 0, {0, 0, 0});
  Monster* target = Spawn("Grim", -1, {0.4f, 0, 0});
  attacker->atkTarget = target;
  // Turned off only after the target is set and in reach, so the switch is the one thing that can
  // stop the blow.
  game().canFight = false;  // the game-over panel has stopped the fight
  const int before = target->life;
  HitEvent(*attacker);
  EXPECT_EQ(target->life, before);
  EXPECT_TRUE(levelEnds->ended.empty());
}

TEST_F(FightTest, EyesBlinkNowAndThenAndStayShutOnceTheMonsterIsDown) {
  Monster* a = Spawn("Sprout", -1, {-2, 0, 6});
  Monster* b = Spawn("Grim", -1, {2, 0, 6});
  engine::Transform* eyes[] = {a->transform().Find("Body/Head/EyeL"), b->transform().Find("Body/Head/EyeL")};
  ASSERT_TRUE(eyes[0] && eyes[1]);
  int shutFrames[2] = {0, 0};
  for (int i = 0; i < 300; ++i) {  // 6 s
    Steps(1);
    // Shut means less than half the eye's full height. The comparison adds 1 for each such frame.
    for (int k = 0; k < 2; ++k) shutFrames[k] += eyes[k]->localScale().y < 0.5f;
  }
  for (int k = 0; k < 2; ++k) {
    // A blink of 120 ms covers 6 steps of 20 ms; one less is allowed. The upper bound of 30 is a
    // tenth of the 300 frames.
    EXPECT_GE(shutFrames[k], 5) << "at least one blink of about 120 ms";
    EXPECT_LE(shutFrames[k], 30) << "open most of the time";
  }
  a->HitMe(a->life);
  // Two seconds, far longer than a blink, so an eye found shut now is not merely blinking.
  Steps(100);
  EXPECT_LT(eyes[0]->localScale().y, 0.5f);
}

// WCAG's relative luminance and contrast ratio of two colours.
float Luminance(glm::vec4 c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
// The order of the arguments does not matter: the lighter colour goes on top. Equal colours give
// 1, black against white gives 1.05 / 0.05 = 21.
float Contrast(glm::vec4 a, glm::vec4 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST_F(FightTest, TheRingUnderAMonsterTellsTheThreeSidesApartAndOneThatMayBeCaughtStandsOutBright) {
  struct Side {
    const char* name;
    const char* id;
    int index;
  };
  // The same species stands on two sides, so a ring coloured by species would fail. The order
  // counts: rings[0], the wild one, is used by position below.
  const Side sides[] = {{"wild", "Sprout", -1}, {"enemy", "Grim", -1}, {"player's", "Sprout", 0}};
  std::vector<glm::vec4> rings;
  for (const Side& side : sides) {
    Monster* m = Spawn(side.id, side.index, {0, 0, 4});
    Steps(1);
    engine::MeshRenderer* ring = m->transform().Find("Ring")->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(ring, nullptr) << side.name;
    rings.push_back(ring->materials[0].color);
  }
  for (std::size_t a = 0; a < rings.size(); ++a)
    for (std::size_t b = a + 1; b < rings.size(); ++b)
      EXPECT_GE(glm::distance(glm::vec3(rings[a]), glm::vec3(rings[b])), 0.5f)
          << "the " << sides[a].name << " and " << sides[b].name << " rings look alike";
  // The catchable one is the bright one: it reads by lightness, not by hue alone.
  EXPECT_GE(Contrast(rings[0], rings[1]), 3.0f) << "wild against enemy";
  EXPECT_GE(Contrast(rings[0], rings[2]), 3.0f) << "wild against the player's";
}

// Three sides read apart: the ring and (own monsters) a collar; the life bar's colour is the
// interface's (tests/ui/widgets). A caught monster on the player's side never looks like a
// wild one of its kind.
TEST_F(FightTest, EachSideShowsItsOwnRingAndCollar) {
  struct Row {
    const char* id;
    int index;
    ShownSide side;
  };
  struct Look {
    glm::vec4 ring;
    bool collar;
  };
  std::vector<Look> looks;
  for (const Row row : {Row{"Sprout", -1, ShownSide::Wild}, Row{"Grim", -1, ShownSide::Enemy},
                        Row{"Sprout", 0, ShownSide::Own}}) {
    SCOPED_TRACE(std::string(row.id) + " " + std::to_string(row.index));
    Monster* m = Spawn(row.id, row.index, {0, 0, 4});
    Steps(1);
    // SideOf is checked first, and the ring then against that side's entry, so a failure shows
    // whether the sorting or the painting is wrong.
    EXPECT_EQ(SideOf(*m), row.side);
    engine::MeshRenderer* ring = m->transform().Find("Ring")->gameObject().GetComponent<engine::MeshRenderer>();
    engine::Transform* collar = m->transform().Find("Body/Collar");
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(collar, nullptr);
    // The collar object exists on all three monsters; whether it is active tells the sides apart.
    looks.push_back({ring->materials[0].color, collar->gameObject().activeSelf()});
    EXPECT_EQ(looks.back().ring, ColorsOf(row.side).ring);
    EXPECT_EQ(looks.back().collar, row.side == ShownSide::Own);
  }
  // Each pair is compared once. This catches two sides given nearly the same colour, which the
  // match with ColorsOf above would let through.
  for (std::size_t a = 0; a < looks.size(); ++a)
    for (std::size_t b = a + 1; b < looks.size(); ++b)
      EXPECT_GT(glm::distance(glm::vec3(looks[a].ring), glm::vec3(looks[b].ring)), 0.3f) << a << " and " << b;
}

}  // namespace
}  // namespace battletest
