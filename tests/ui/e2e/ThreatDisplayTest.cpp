// The real game scene warns of an enemy coming for the player: a mark on its life bar well
// before its blow, an arrow at the screen's edge while it is off screen.
#include "tests/ui/support/GameSession.h"

#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/widgets/LifeBarUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

bool Marked(const Monster& m) { return m.lifeBar && m.lifeBar->threat && m.lifeBar->threat->activeSelf(); }

std::vector<engine::Transform*> ShownArrows() {
  std::vector<engine::Transform*> shown;
  engine::GameObject* arrows = GameSession::Find("Canvas/GamePanel/Content/EdgeArrows");
  for (int i = 0; arrows && i < arrows->transform().childCount(); ++i)
    if (arrows->transform().GetChild(i)->gameObject().activeSelf()) shown.push_back(arrows->transform().GetChild(i));
  return shown;
}

class ThreatDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSession::Frames(30);
    ASSERT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Start"));
    GameSession::Frames(20);
  }
  Player& ThePlayer() { return *GameSession::Manager().player; }
  static glm::vec3 Around(float ahead, float side) { return GameSession::AroundPlayer(ahead, side); }

  GameSession session_;
};

TEST_F(ThreatDisplay, AnEnemyWalkingUpIsMarkedAtLeastFourTenthsOfASecondBeforeItsBlow) {
  Monster* enemy = GameSession::Spawn("Grim", -1, Around(4.0f, 0.0f));
  ASSERT_NE(enemy, nullptr);
  GameSession::Frames(1);
  EXPECT_FALSE(Marked(*enemy)) << "4 m away it is no threat yet";
  float markedAt = -1.0f;
  bool struck = false;
  const engine::Subscription hit = GameSet::instance().events.playerHit.Listen([&] { struck = true; });
  for (int frame = 0; frame < 60 * 10 && !struck; ++frame) {
    GameSession::Frames(1);
    if (!struck && markedAt < 0.0f && Marked(*enemy)) markedAt = engine::Time::time();
  }
  ASSERT_TRUE(struck) << "the enemy never struck";
  ASSERT_GE(markedAt, 0.0f) << "never marked";
  EXPECT_GE(engine::Time::time() - markedAt, 0.4f);
  EXPECT_LE(engine::Time::time() - markedAt, 1.5f) << "marked so early the mark says nothing";
}

// How far the body leans back from upright, in degrees (the monster faces the player).
float LeanBack(const Monster& m) {
  const engine::Transform* body = m.transform().Find("Body");
  const glm::vec3 up = body->up(), forward = m.transform().forward();
  return glm::degrees(std::asin(std::clamp(glm::dot(up, -forward), -1.0f, 1.0f)));
}

// Frames from the spawn of an enemy 4 m ahead to its blow on the player; each frame `watch`
// sees the enemy.
int FramesToBlow(const std::function<void(Monster&)>& watch) {
  Monster* enemy = GameSession::Spawn("Grim", -1, GameSession::AroundPlayer(4.0f, 0.0f));
  if (!enemy) return -1;
  bool struck = false;
  const engine::Subscription hit = GameSet::instance().events.playerHit.Listen([&] { struck = true; });
  for (int frame = 1; frame <= 60 * 10; ++frame) {
    GameSession::Frames(1);
    if (struck) return frame;
    watch(*enemy);
  }
  return -1;
}

TEST_F(ThreatDisplay, AnEnemyAboutToStrikeRearsBackAtLeastFourTenthsOfASecondBeforeItsBlow) {
  float woundAt = -1.0f, leanMost = 0.0f;
  const int frames = FramesToBlow([&](Monster& enemy) {
    leanMost = std::max(leanMost, LeanBack(enemy));
    if (woundAt < 0.0f && LeanBack(enemy) > 10.0f) woundAt = engine::Time::time();
  });
  ASSERT_GT(frames, 0) << "the enemy never struck";
  ASSERT_GE(woundAt, 0.0f) << "never reared back; at most " << leanMost << " degrees";
  EXPECT_GE(engine::Time::time() - woundAt, 0.4f);
  EXPECT_LE(engine::Time::time() - woundAt, 1.5f);
}

// The warning only shows things: the blow lands at the same frame without it.
TEST(ThreatDisplayTiming, TheWarningLeavesTheBlowsTimingAsItWas) {
  auto play = [](bool warning, int& rearedFrames) {
    GameSession session;
    GameSession::Frames(30);
    EXPECT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Start"));
    GameSession::Frames(20);
    engine::GameObject* warner = GameSession::Find("Canvas/GamePanel/Content/StrikeWarning");
    EXPECT_NE(warner, nullptr);
    if (warner && !warning) warner->SetActive(false);
    return FramesToBlow([&](Monster& enemy) { rearedFrames += LeanBack(enemy) > 10.0f; });
  };
  int rearedWarned = 0, rearedUnwarned = 0;
  const int warned = play(true, rearedWarned);
  const int unwarned = play(false, rearedUnwarned);
  ASSERT_GT(warned, 0) << "the enemy never struck";
  // Without the warning only the attack's own run-up leans back, for a few frames.
  EXPECT_GT(rearedWarned, rearedUnwarned + 10) << "the wind-up showed";
  EXPECT_EQ(unwarned, warned);
}

TEST_F(ThreatDisplay, AnEnemyFightingThePlayersMonsterIsNotMarked) {
  Monster* enemy = GameSession::Spawn("Grim", -1, Around(2.0f, 0.0f));
  Monster* ally = GameSession::Spawn("Sprout", 0, Around(2.5f, 0.0f));
  ASSERT_TRUE(enemy && ally);
  for (int frame = 0; frame < 40; ++frame) {
    GameSession::Frames(1);
    EXPECT_FALSE(Marked(*enemy)) << "frame " << frame;
  }
}

// Where the arrow stands: on the edge on the enemy's side, turned toward it.
TEST_F(ThreatDisplay, AnEnemyComingFromOffScreenIsShownByAnArrowAtTheEdgeTowardIt) {
  struct Row {
    const char* name;
    float ahead, side;
    glm::vec2 edge;  // which edge: -1 / +1 per axis, 0 for either
  };
  const glm::vec2 size(540.0f, 960.0f);
  for (const Row& row : {Row{"far to the right", 3.0f, 9.0f, {1, 0}}, Row{"far to the left", 3.0f, -9.0f, {-1, 0}},
                         Row{"behind", -3.0f, 0.0f, {0, -1}}}) {
    SCOPED_TRACE(row.name);
    Monster* enemy = GameSession::Spawn("Grim", -1, Around(row.ahead, row.side));
    ASSERT_NE(enemy, nullptr);
    GameSession::Frames(2);
    std::vector<engine::Transform*> arrows = ShownArrows();
    ASSERT_EQ(arrows.size(), 1u);
    const glm::vec3 at = arrows[0]->position();
    if (row.edge.x > 0) EXPECT_GT(at.x, size.x - 80.0f);
    if (row.edge.x < 0) EXPECT_LT(at.x, 80.0f);
    if (row.edge.y < 0) EXPECT_LT(at.y, 80.0f);
    // The arrow (drawn pointing right) is turned toward the enemy's side of the screen.
    const float turn = glm::radians(arrows[0]->localEulerAngles().z);
    const glm::vec2 points(std::cos(turn), std::sin(turn));
    EXPECT_GT(glm::dot(points, glm::normalize(row.edge)), 0.5f);
    enemy->DeleBar();
    GameSession::CurrentMap()->allEnemyMonster.pop_back();
    engine::Destroy(&enemy->gameObject());
    GameSession::Frames(2);
  }
  // One in sight needs no arrow.
  Monster* seen = GameSession::Spawn("Grim", -1, Around(4.0f, 0.0f));
  ASSERT_NE(seen, nullptr);
  GameSession::Frames(2);
  EXPECT_TRUE(ShownArrows().empty());
}

}  // namespace
