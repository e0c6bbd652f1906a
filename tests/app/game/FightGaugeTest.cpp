// The fight gauge on the game scene: which monsters count as fighting, how large their fight
// is on screen, and under which map the samples go.
#include "FightGauge.h"

#include "tests/ui/support/GameSceneFixture.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "game/battle/Monster.h"
#include "game/core/GameSet.h"

#include <cmath>
#include <string>

namespace {

class FightGaugeTest : public GameSceneFixture {
 protected:
  // A level under way with one of our monsters fighting an enemy.
  void StartFight() {
    LoadGameScene();
    Tap("Canvas/MainPage/Content/Start");
    Frames(1);
    ours = SpawnOnMap("Flamo", 0);
    enemy = SpawnOnMap("Grim", -1);
    ASSERT_TRUE(ours && enemy);
    ours->atkTarget = enemy;
    enemy->atkTarget = ours;
  }

  // Puts `m` on the ground `ahead` metres in front of the camera and `across` to its right.
  static void Place(Monster& m, float ahead, float across) {
    const engine::Transform& camera = engine::Camera::main()->transform();
    glm::vec3 forward = camera.forward(), right = camera.right();
    forward.y = right.y = 0.0f;
    glm::vec3 at = camera.position() + glm::normalize(forward) * ahead + glm::normalize(right) * across;
    at.y = 0.0f;
    m.transform().SetPosition(at);
  }

  // The height in px a monster 1 m tall would have at `distance` m straight ahead.
  static float PinholeHeight(float distance) {
    const engine::Camera& cam = *engine::Camera::main();
    return 0.5f * static_cast<float>(cam.pixelHeight()) / std::tan(glm::radians(cam.fieldOfView) * 0.5f) / distance;
  }

  Monster* ours = nullptr;
  Monster* enemy = nullptr;
};

// A fight is two standing monsters that target each other at arm's length, both in front of
// the camera and in view; anything else gives no sample.
TEST_F(FightGaugeTest, OnlyStandingFightersNearTogetherAndInViewAreMeasured) {
  StartFight();
  struct Row {
    const char* what;
    float oursAhead, oursAcross, enemyAhead, enemyAcross;
    bool enemyDown;
    bool measured;
  };
  const Row rows[] = {
      {"side by side, 5 m ahead", 5.0f, -0.6f, 5.0f, 0.6f, false, true},
      {"one behind the other, 5 and 6.5 m ahead", 5.0f, 0.0f, 6.5f, 0.0f, false, true},
      {"the enemy fallen", 5.0f, -0.6f, 5.0f, 0.6f, true, false},
      {"4 m apart", 5.0f, -2.0f, 5.0f, 2.0f, false, false},
      {"behind the camera", -5.0f, -0.6f, -5.0f, 0.6f, false, false},
      {"far off to the right, out of view", 5.0f, 30.0f, 5.0f, 31.0f, false, false},
  };
  for (const Row& row : rows) {
    Place(*ours, row.oursAhead, row.oursAcross);
    Place(*enemy, row.enemyAhead, row.enemyAcross);
    enemy->isDie = row.enemyDown;
    FightSize size;
    EXPECT_EQ(FightGauge::Measure(*ours, *engine::Camera::main(), size), row.measured) << row.what;
  }
}

// The bodiless monsters of the scene stand 1 m tall: on screen, as tall as a pinhole camera
// shows them, twice as tall at half the distance; the fight is as wide as the space between.
TEST_F(FightGaugeTest, HeightFollowsDistanceAndWidthSpansBothFighters) {
  StartFight();
  const engine::Camera& cam = *engine::Camera::main();
  for (const float distance : {3.0f, 6.0f}) {
    Place(*ours, distance, -0.5f);
    Place(*enemy, distance, 0.5f);
    FightSize size;
    ASSERT_TRUE(FightGauge::Measure(*ours, cam, size)) << distance;
    const float eye = std::hypot(distance, cam.transform().position().y);
    EXPECT_NEAR(size.height, PinholeHeight(eye), PinholeHeight(eye) * 0.15f) << distance << " m ahead";
    EXPECT_NEAR(size.width, PinholeHeight(eye), PinholeHeight(eye) * 0.15f) << "1 m between them at " << distance;
    EXPECT_NEAR(size.distance, std::hypot(eye, 0.5f), 0.05f);
  }
}

// Samples go under the map of the level being played, and none are taken before it starts.
TEST_F(FightGaugeTest, SamplesGoUnderTheCurrentLevelsMapOnlyWhilePlaying) {
  LoadGameScene();
  FightGauge gauge;
  gauge.Sample();
  EXPECT_TRUE(gauge.samples().empty()) << "no level under way";
  StartFight();
  Place(*ours, 4.0f, -0.5f);
  Place(*enemy, 4.0f, 0.5f);
  gauge.Sample();
  const std::string map = GameSet::instance().matter->allLevel[0].LevelId;
  ASSERT_EQ(gauge.samples().size(), 1u);
  ASSERT_EQ(gauge.samples().count(map), 1u) << map;
  EXPECT_EQ(gauge.samples().at(map).size(), 2u) << "each of the two fighters";
  EXPECT_NE(gauge.Table().find(map), std::string::npos);
}

TEST(FightGaugeQuantile, InterpolatesBetweenSortedValues) {
  struct Row {
    std::vector<float> values;
    float q, expected;
  };
  const Row rows[] = {
      {{}, 0.5f, 0.0f},           {{7.0f}, 0.25f, 7.0f},           {{3.0f, 1.0f, 2.0f}, 0.5f, 2.0f},
      {{4.0f, 1.0f, 3.0f, 2.0f}, 0.5f, 2.5f}, {{10.0f, 0.0f, 20.0f, 30.0f, 40.0f}, 0.25f, 10.0f},
      {{5.0f, 1.0f}, 1.0f, 5.0f},
  };
  for (const Row& row : rows) EXPECT_FLOAT_EQ(FightGauge::Quantile(row.values, row.q), row.expected) << row.q;
}

}  // namespace
