// The player: aiming by drags, the capture beam with its timer, sounds and haptic pulses, the
// refused and the accepted capture, and the blow that ends the level.
#include "tests/game/battle/BattleWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/DOTween.h"

#include <algorithm>

namespace battletest {
namespace {

// Drives the player by drags, touches and box changes on a map without waves of its own, then
// checks the beam, its sounds, the captures and the throw. Each test starts with an empty box for
// slot 0 in hand and spawns the monsters it needs. Time moves only through fixed steps of 0.02 s,
// so the step counts stand for exact beam times around the 1.5 s that a capture takes. A touch
// changes the state at once, but most effects are read after at least one step.
class PlayerTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    map = BuildEmptyMap("Meadow");
    Steps(1);
    player->TakeBox("", 0);
    Steps(1);
  }

  /// Keeps the view on `m` and steps `n` fixed steps.
  void Beam(Monster& m, int n) {
    for (int i = 0; i < n; ++i) {
      // Aimed anew before every step, since an enemy may walk while the beam is on it.
      AimAt(m.transform().position() + glm::vec3(0, 0.5f, 0));
      Steps(1);
    }
  }
  float Fill() const { return beamFill; }

  Map* map = nullptr;
};

struct DragRow {
  glm::vec2 drag;
  float pitch;
  float yaw;
};

TEST_F(PlayerTest, DragsTurnTheViewWithinSixtyDegreesEachWay) {
  for (const DragRow row : {DragRow{{0, 100}, -10, 0}, DragRow{{1000, 0}, 0, 60}, DragRow{{-1000, 0}, 0, -60},
                            DragRow{{0, -1000}, 60, 0}, DragRow{{30, -50}, 5, 3}}) {
    SCOPED_TRACE(testing::Message() << row.drag.x << "," << row.drag.y);
    // Drags add up, so each row has to start from zero.
    player->viewNode->SetLocalEulerAngles({0, 0, 0});
    player->DealDrag(row.drag);
    const glm::vec3 e = player->viewNode->localEulerAngles();
    EXPECT_NEAR(Player::CheckAngle(e.x), row.pitch, 1e-3f);
    EXPECT_NEAR(Player::CheckAngle(e.y), row.yaw, 1e-3f);
    EXPECT_NEAR(Player::CheckAngle(e.z), 0.0f, 1e-3f);
  }
  player->viewNode->SetLocalEulerAngles({0, 0, 0});
  // The first drag leaves -10, which reads back as 350. Unless that is mapped to -10 before the
  // limit is applied, the second drag would end at the limit instead of -20.
  player->DealDrag({0, 100});
  player->DealDrag({0, 100});  // from -10 to -20: past zero the angle reads back from 360
  EXPECT_NEAR(Player::CheckAngle(player->viewNode->localEulerAngles().x), -20.0f, 1e-3f);
  // A dead player ignores drags: this one would otherwise turn the view by 50 degrees.
  player->isDie = true;
  player->DealDrag({500, 0});
  EXPECT_NEAR(Player::CheckAngle(player->viewNode->localEulerAngles().y), 0.0f, 1e-3f);
  EXPECT_NEAR(Player::CheckAngle(player->viewNode->localEulerAngles().x), -20.0f, 1e-3f);
}

TEST_F(PlayerTest, CheckAngleMapsDegreesToPlusMinusOneEighty) {
  // 180 itself stays positive, and the wrap begins just above it: 181 - 360 = -179.
  for (const auto& [in, out] : std::vector<std::pair<float, float>>{{0, 0}, {180, 180}, {181, -179}, {359, -1}, {90, 90}})
    EXPECT_FLOAT_EQ(Player::CheckAngle(in), out) << in;
}

TEST_F(PlayerTest, TheBeamOnAWildMonsterForLessThanTheTimeThenOffItResetsTheBar) {
  Monster* wild = Spawn("Sprout", -1, {0, 0, -8});
  player->DealTouch(true);
  EXPECT_TRUE(player->canRay);
  Beam(*wild, 70);  // 1.4 s
  // About 0.93 of the bar. The tolerance of 0.02 is 0.03 s of beam, or one and a half steps.
  EXPECT_NEAR(Fill(), 1.4f / 1.5f, 0.02f);
  EXPECT_EQ(player->au->clip, player->lineShootOn);
  EXPECT_TRUE(player->au->isPlaying());
  // A drag of 600 turns the view by 60 degrees, right to the limit.
  player->DealDrag({600, 0});  // off it
  Steps(1);
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_EQ(player->au->clip, player->lineShooting);
  EXPECT_FALSE(wild->isDie);
  player->DealTouch(false);
  Steps(1);
  EXPECT_FALSE(player->au->isPlaying());
  EXPECT_EQ(Fill(), 0.0f);
}

TEST_F(PlayerTest, AnEnemyKindIsRefusedTheBeamGoesOffAndTheMonsterKeepsFighting) {
  Monster* enemy = Spawn("Grim", -1, {0, 0, -8});
  game().canFight = true;
  engine::LogCapture log;
  int refusals = 0;
  // Adds one only when the refused monster is this enemy, so a refusal reported for another would
  // leave the count at 0.
  const engine::Subscription heard = game().events.captureRefused.Listen([&](Monster& m) { refusals += &m == enemy; });
  player->DealTouch(true);
  // Steps one at a time to stop in the very step that switches the beam off, with 150 steps (3 s)
  // as the limit.
  for (int i = 0; i < 150 && player->canRay; ++i) Beam(*enemy, 1);  // it walks toward the player meanwhile
  EXPECT_TRUE(log.Contains("不能捕捉"));
  EXPECT_FALSE(player->canRay) << "off although the finger is still down";
  EXPECT_TRUE(player->touchIsOn);
  EXPECT_EQ(Plays(matter->takeFalseAudio), 1);
  EXPECT_EQ(Plays(matter->flashDoneAudio), 1);
  EXPECT_EQ(refusals, 1) << "the refusal is told, once";
  EXPECT_FALSE(enemy->isDie);
  EXPECT_TRUE(enemy->gameObject().activeSelf());
  EXPECT_TRUE(player->usingBox->monsterID.empty());
  EXPECT_EQ(game().userData.allMonster[0].id, "");
  EXPECT_EQ(player->tally.captures, 0) << "a refusal is no catch";
  const glm::vec3 at = enemy->transform().position();
  Steps(50);
  EXPECT_GT(glm::distance(enemy->transform().position(), at), 0.5f) << "it keeps walking to the player";
  EXPECT_EQ(Fill(), 0.0f);
}

TEST_F(PlayerTest, ThePlayersOwnMonsterCountsAsNothing) {
  Monster* ally = Spawn("Sprout", 0, {0, 0, -8});
  player->DealTouch(true);
  // 100 steps are 2 s, longer than a capture needs, so a bar that filled at all would show here.
  Beam(*ally, 100);
  EXPECT_EQ(player->timer, 0.0f);
  EXPECT_EQ(Fill(), 0.0f);
  EXPECT_EQ(player->au->clip, player->lineShooting);
  EXPECT_TRUE(player->canRay);
}

TEST_F(PlayerTest, AnAcceptedCaptureFillsTheBoxOfTheSameSlotSavesAndHidesTheMonster) {
  Monster* wild = Spawn("Aqua", -1, {0, 0, -8});
  Spawn("Grim", -1, {8, 0, 10});  // the wave goes on
  // A slot other than the fixture's 0, which proves that the catch goes to the box's own slot.
  player->TakeBox("", 1);
  Steps(1);
  player->DealTouch(true);
  // 74 steps are 1.48 s, just short of 1.5 s, and the two that follow bring it to 1.52 s.
  Beam(*wild, 74);
  EXPECT_FALSE(wild->isDie);
  Beam(*wild, 2);
  ASSERT_TRUE(wild->isDie);
  EXPECT_FALSE(wild->gameObject().activeSelf());
  EXPECT_EQ(player->usingBox->monsterID, "Aqua");
  EXPECT_EQ(player->usingBox->index, 1);
  EXPECT_EQ(player->usingBox->SecondMaterialColor(), matter->GetMonsterData("Aqua")->color);
  EXPECT_EQ(game().userData.allMonster[1].id, "Aqua");
  // Read back from the store, since the check above sees only the copy in memory.
  EXPECT_EQ(engine::SaveStore::Load<UserData>("GameData").allMonster.at(1).id, "Aqua");
  EXPECT_EQ(Plays(matter->takeTueAudio), 1);
  EXPECT_FALSE(player->canRay);
  // Marks that the lift of the finger that made the catch must not throw the filled box.
  EXPECT_TRUE(player->skipTouch);
  EXPECT_EQ(player->tally.captures, 1);
  EXPECT_EQ(map->allEnemyMonster.size(), 1u);
  EXPECT_TRUE(levelEnds->ended.empty());
}

TEST_F(PlayerTest, TheBeamPulsesTheHapticAboutEveryFifthOfASecondAndPlaysSilentlyWithMusicOff) {
  int pulses = 0;
  EXPECT_CALL(*sdk, Shake(testing::_, testing::_)).WillRepeatedly([&pulses](int, float) { ++pulses; });
  game().userData.setData.music = false;
  player->DealTouch(true);
  Steps(60);  // 1.2 s
  // A pulse every 0.2 s makes six in 1.2 s, or five if the last falls just outside.
  EXPECT_GE(pulses, 5);
  EXPECT_LE(pulses, 6);
  EXPECT_EQ(player->au->volume(), 0.0f);
  player->DealTouch(false);
  // Lets the beam wind down before the count is taken. A beam still on would add about three
  // pulses in the next 0.6 s.
  Steps(30);
  const int afterOff = pulses;
  Steps(30);
  EXPECT_EQ(pulses, afterOff);
}

TEST_F(PlayerTest, TheBeamZoomsTheCameraInAndOut) {
  engine::Camera* cam = engine::Camera::main();
  player->DealTouch(true);
  // 0.4 s is enough for the zoom to reach its end value, both here and on the way back.
  Steps(20);
  EXPECT_NEAR(cam->fieldOfView, 55.0f, 1e-3f);
  EXPECT_TRUE(player->lineEff->isPlaying());
  player->DealTouch(false);
  Steps(20);
  EXPECT_NEAR(cam->fieldOfView, 75.0f, 1e-3f);
  EXPECT_FALSE(player->lineEff->isEmitting());
}

TEST_F(PlayerTest, TheAnimatorStateSaysWhetherABoxIsHeldAndNotThrown) {
  engine::Animator& a = *player->ani->GetComponent<engine::Animator>();
  Steps(1);
  EXPECT_EQ(a.GetFloat("state"), 1.0f);
  // Set by hand to test the flag alone, without a swing.
  player->usingBox->isThrowing = true;
  Steps(1);
  EXPECT_EQ(a.GetFloat("state"), 0.0f);
  player->usingBox.reset();
  Steps(1);
  EXPECT_EQ(a.GetFloat("state"), 0.0f);
}

TEST_F(PlayerTest, TheLiftWithAFilledBoxSwingsTheHandAndTheSwingReleasesTheBox) {
  player->TakeBox("Sprout", 0);
  Steps(2);
  engine::Ref<Box> box = player->usingBox;
  const glm::vec3 rest = player->boxNode->localPosition();
  player->DealTouch(true);
  player->DealTouch(false);
  EXPECT_FALSE(box->isThrowing) << "the box leaves at the swing's release frame";
  float farthestBack = 0.0f;
  // The release must come within 12 steps, or 0.24 s. The loop ends there, so only the draw back
  // before it is measured.
  for (int i = 0; i < 12 && !box->isThrowing; ++i) {
    Steps(1);
    // Keeps the lowest offset from rest. Starting at 0, it records only backward movement: from a
    // rest of 0.5, a hand at 0.3 gives -0.2.
    farthestBack = std::min(farthestBack, player->boxNode->localPosition().z - rest.z);
  }
  EXPECT_TRUE(box->isThrowing);
  EXPECT_EQ(player->tally.throws, 1);
  player->DealTouch(true);  // a press while the box flies throws nothing more
  player->DealTouch(false);
  // As long as the first throw was given for its release, so a second one would have been counted
  // by now.
  Steps(12);
  EXPECT_EQ(player->tally.throws, 1);
  EXPECT_LT(farthestBack, -0.1f) << "the hand drew back before the throw";
  Steps(30);
  EXPECT_LT(glm::distance(player->boxNode->localPosition(), rest), 0.05f) << "and came home";
}

}  // namespace
}  // namespace battletest
