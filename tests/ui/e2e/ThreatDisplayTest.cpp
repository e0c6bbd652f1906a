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
