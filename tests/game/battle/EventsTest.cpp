// What the battle tells: for each thing that happens on the field, the events that follow, in
// their order, with their arguments. A journal hears every event but the per-step beam
// progress (checked on its own).
#include "tests/game/battle/BattleWorld.h"

#include <string>
#include <vector>

namespace battletest {
namespace {

// Drives the battle through the player's touch, thrown boxes and direct blows, and compares the
// events it tells with an exact list. SetUp subscribes once the map and a far-off enemy stand; the
// listeners write lines to a shared journal, while beam progress goes to a field of its own. A
// test that reads the journal arranges its scene, clears the journal so that spawning and taking a
// box leave no lines, acts, then checks. ElementsAre allows no extra line, so an event that should
// not come fails a test as surely as a wrong order.
class EventsTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    map = BuildEmptyMap("Meadow");
    // Disabled, so it neither walks nor strikes. The two wave tests at the end bring down this
    // same monster.
    Spawn("Grim", -1, {12, 0, 14})->SetEnabled(false);  // far away: the wave goes on
    Steps(1);
    GameEvents& e = game().events;
    // Gives "Aqua/-1" for a wild or enemy monster and "Rocky/1" for one of the player's with index
    // 1.
    auto name = [](const Monster& m) { return m.monsterID + "/" + std::to_string(m.index); };
    heard_.push_back(e.levelEnded.Listen([this](bool won) { Note(won ? "levelEnded won" : "levelEnded lost"); }));
    heard_.push_back(e.waveCleared.Listen([this](Map&, std::int32_t w) { Note("waveCleared " + std::to_string(w)); }));
    heard_.push_back(e.blowLanded.Listen([this, name](const BlowLanded& b) {
      Note("blowLanded " + name(b.attacker) + " on " + (b.target ? name(*b.target) : "player"));
    }));
    heard_.push_back(e.monsterConfigured.Listen([this, name](Monster& m) { Note("monsterConfigured " + name(m)); }));
    heard_.push_back(e.monsterFell.Listen([this, name](Monster& m, bool hide) {
      Note("monsterFell " + name(m) + (hide ? " hidden" : ""));
    }));
    heard_.push_back(e.rosterChanged.Listen([this] { Note("rosterChanged"); }));
    heard_.push_back(e.playerHit.Listen([this] { Note("playerHit"); }));
    heard_.push_back(e.beamStarted.Listen([this] { Note("beamStarted"); }));
    heard_.push_back(e.beamStopped.Listen([this] { Note("beamStopped"); }));
    heard_.push_back(e.captureMade.Listen([this, name](Monster& m, std::int32_t slot) {
      Note("captureMade " + name(m) + " into " + std::to_string(slot));
    }));
    heard_.push_back(e.captureRefused.Listen([this, name](Monster& m) { Note("captureRefused " + name(m)); }));
    heard_.push_back(e.boxThrown.Listen([this](Box& b) { Note("boxThrown " + b.monsterID); }));
    heard_.push_back(e.boxLanded.Listen([this, name](Box&, Monster& m) { Note("boxLanded " + name(m)); }));
    heard_.push_back(e.boxReturned.Listen([this](Box& b) { Note("boxReturned " + b.monsterID); }));
    // Each report overwrites the one before, so after some steps `beam` holds the latest state.
    heard_.push_back(e.beamProgress.Listen([this](const BeamProgress& p) { beam = p; }));
  }

  void Note(const std::string& what) { journal.push_back(what); }
  /// Keeps the view on `m` for `n` fixed steps.
  void Beam(Monster& m, int n) {
    for (int i = 0; i < n; ++i) {
      AimAt(m.transform().position() + glm::vec3(0, 0.5f, 0));
      Steps(1);
    }
  }

  Map* map = nullptr;
  std::vector<std::string> journal;
  BeamProgress beam{false, nullptr, 0.0f};

 private:
  // Declared last and so destroyed first, before the journal and beam that the listeners write to.
  std::vector<engine::Subscription> heard_;
};

using ::testing::ElementsAre;

TEST_F(EventsTest, ACatchStopsTheBeamTellsTheCatchThenTheFallAndTheRoster) {
  Monster* wild = Spawn("Aqua", -1, {0, 0, -8});
  player->TakeBox("", 1);
  Steps(1);
  journal.clear();
  player->DealTouch(true);
  Beam(*wild, 70);
  EXPECT_TRUE(beam.on);
  EXPECT_EQ(beam.target, wild) << "the beam rests on the monster";
  EXPECT_NEAR(beam.progress, 70 * kStep / Player::kCaptureTime, 0.02f);
  // Seventy steps fall short of the capture and these six more reach it, which pins the catch to a
  // narrow window.
  Beam(*wild, 6);
  ASSERT_TRUE(wild->isDie);
  // The monster keeps its index -1 through the catch; the 1 after "into" is the slot given to
  // TakeBox.
  EXPECT_THAT(journal, ElementsAre("beamStarted", "beamStopped",
                                   "captureMade Aqua/-1 into 1", "monsterFell Aqua/-1 hidden", "rosterChanged"));
  EXPECT_FALSE(beam.on);
  EXPECT_EQ(beam.progress, 0.0f);
}

TEST_F(EventsTest, TheBeamOffAMonsterRestsOnNothing) {
  Monster* ally = Spawn("Sprout", 0, {0, 0, -8});
  player->TakeBox("", 1);
  Steps(1);
  player->DealTouch(true);
  Beam(*ally, 10);
  EXPECT_TRUE(beam.on);
  EXPECT_EQ(beam.target, nullptr) << "the player's own monster counts as nothing";
  EXPECT_EQ(beam.progress, 0.0f);
}

TEST_F(EventsTest, ARefusedCatchTellsTheRefusalAndLeavesTheMonster) {
  Monster* enemy = Spawn("Grim", -1, {0, 0, -8});
  // Disabled, so it stays where the beam is aimed for all 76 steps, the count that suffices for a
  // catch above.
  enemy->SetEnabled(false);
  player->TakeBox("", 0);
  Steps(1);
  journal.clear();
  player->DealTouch(true);
  Beam(*enemy, 76);
  EXPECT_THAT(journal, ElementsAre("beamStarted", "beamStopped", "captureRefused Grim/-1"));
}

TEST_F(EventsTest, ALandingTellsTheThrowTheNewMonsterAndTheLanding) {
  game().canFight = true;
  player->TakeBox("Rocky", 1);
  Steps(1);
  journal.clear();
  // The Ref turns false once the box is gone, which is what ends the wait below.
  engine::Ref<Box> box = player->usingBox;
  ThrowAt(player->transform().position() + glm::vec3(0, 0, 6));
  ASSERT_TRUE(StepUntil([&] { return !box; }, 200));
  // The new monster already has its ID and its slot's index when the landing is told.
  EXPECT_THAT(journal, ElementsAre("boxThrown Rocky", "monsterConfigured Rocky/1", "boxLanded Rocky/1", "rosterChanged"));
}

TEST_F(EventsTest, ABoxThatHitsAMonsterIsThrownAndReturned) {
  Monster* blocker = Spawn("Brute", -1, player->transform().position() + glm::vec3(0, 0, 3));
  blocker->SetEnabled(false);
  player->TakeBox("Sprout", 0);
  Steps(1);
  journal.clear();
  engine::Ref<Box> box = player->usingBox;
  AimAt(blocker->transform().position() + glm::vec3(0, 0.5f, 0));
  player->DealTouch(true);
  player->DealTouch(false);
  // Two waits are needed: isThrowing is also false before the throw, so waiting for false alone
  // would end at once.
  ASSERT_TRUE(StepUntil([&] { return box && box->isThrowing; }, 30));
  ASSERT_TRUE(StepUntil([&] { return box && !box->isThrowing; }, 120));
  EXPECT_THAT(journal, ElementsAre("boxThrown Sprout", "boxReturned Sprout"));
}

TEST_F(EventsTest, ABlowOnThePlayerTellsTheHitTheLossThenTheBlow) {
  game().canFight = true;
  Spawn("Grim", -1, player->transform().position() + player->transform().forward() * 0.5f);
  journal.clear();
  ASSERT_TRUE(StepUntil([&] { return !levelEnds->ended.empty(); }, 300)) << "the enemy never struck";
  // The blow comes last because its event follows what the hit itself sets off.
  EXPECT_THAT(journal, ElementsAre("playerHit", "levelEnded lost", "blowLanded Grim/-1 on player"));
}

TEST_F(EventsTest, TheLastEnemyOfTheLastWaveEndsTheLevelAsWon) {
  map->levelIndex = static_cast<std::int32_t>(map->allLevelPart.size()) - 1;
  game().canFight = true;
  journal.clear();
  // Walks a copy, so a fall that changes the map's list cannot upset the loop. No step follows:
  // the events come from within HitMe.
  for (const auto& m : std::vector<engine::Ref<Monster>>(map->allEnemyMonster)) m->HitMe(1 << 30);
  EXPECT_THAT(journal, ElementsAre("monsterFell Grim/-1", "levelEnded won"));
}

TEST_F(EventsTest, AnEarlierWaveClearedTellsTheNextWave) {
  map->allLevelPart.push_back(map->allLevelPart.back());  // one more wave after this one
  game().canFight = true;
  journal.clear();
  for (const auto& m : std::vector<engine::Ref<Monster>>(map->allEnemyMonster)) m->HitMe(1 << 30);
  // The event carries the index of the wave just cleared, 0, while levelIndex has moved on to 1.
  EXPECT_THAT(journal, ElementsAre("monsterFell Grim/-1", "waveCleared 0"));
  EXPECT_EQ(map->levelIndex, 1);
}

}  // namespace
}  // namespace battletest
