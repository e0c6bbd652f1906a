// The effect pool: a copy comes back for a later spawn once its time is up, copies that are
// still out make new ones, a reused copy replays its particles exactly as a fresh copy, and
// the copies go with their pool.
#include "tests/game/core/CoreTestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "game/core/EffectPool.h"

#include <vector>

namespace {

using coretest::CoreWorld;
using engine::GameObject;

constexpr float kDt = 1.0f / 64.0f;

class EffectPoolTest : public CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    static const bool registered = [] {
      engine::RegisterParticleSystem();
      return true;
    }();
    (void)registered;
    engine::Engine::Step(kDt);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(kDt);
  }
  static engine::ParticleSystem& Burst(GameObject* copy) {
    return *copy->transform().Find("Emitter")->gameObject().GetComponent<engine::ParticleSystem>();
  }
  static std::vector<glm::vec3> Velocities(GameObject* copy) {
    std::vector<glm::vec3> out;
    for (const engine::Particle& p : Burst(copy).particles()) out.push_back(p.velocity);
    return out;
  }
  static EffectPool* PoolOf() { return engine::FindObjectOfType<EffectPool>(); }

  // Half a second of life, five sparks at once.
  const engine::Template spark{nlohmann::json::parse(R"({
      "name": "Spark",
      "components": [{"type": "AutoDestroy", "time": 0.5}],
      "children": [{"name": "Emitter", "components": [{"type": "ParticleSystem", "loop": false,
          "duration": 0.1, "rateOverTime": 0, "burstCount": 5, "startLifetime": 0.2,
          "simulationSpace": "World"}]}]})"),
                               "spark.json"};
};

TEST_F(EffectPoolTest, ACopyWhoseTimeIsUpComesBackForTheNextSpawn) {
  GameObject* first = EffectPool::Spawn(spark, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(first, nullptr);
  Frames(40);  // 0.625 s
  EXPECT_FALSE(first->activeSelf()) << "put away once its half second is over";
  GameObject* again = EffectPool::Spawn(spark, {0, 0, 3}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(again->transform().position(), glm::vec3(0, 0, 3));
  EXPECT_EQ(Burst(again).particleCount(), 5) << "the burst plays again";
  EXPECT_EQ(PoolOf()->copyCount(), 1);
  Frames(40);
  EXPECT_TRUE(static_cast<bool>(engine::Ref<GameObject>(again))) << "a pooled copy is never destroyed";
}

TEST_F(EffectPoolTest, CopiesStillOutMakeNewOnes) {
  GameObject* a = EffectPool::Spawn(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  Frames(10);
  GameObject* b = EffectPool::Spawn(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_NE(a, b);
  EXPECT_EQ(PoolOf()->copyCount(), 2);
}

TEST_F(EffectPoolTest, AReusedCopyDrawsTheSameSparksAsAFreshOne) {
  engine::Random::InitState(42);
  const std::vector<glm::vec3> fresh = Velocities(engine::Instantiate(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0)));
  const float nextFresh = engine::Random::value();

  EffectPool::Spawn(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  Frames(40);
  engine::Random::InitState(42);
  GameObject* reused = EffectPool::Spawn(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_EQ(PoolOf()->copyCount(), 1);
  EXPECT_EQ(Velocities(reused), fresh);
  EXPECT_EQ(engine::Random::value(), nextFresh) << "the same number of draws";
}

TEST_F(EffectPoolTest, TheCopiesGoWithTheirPool) {
  engine::Ref<GameObject> copy = EffectPool::Spawn(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  engine::Destroy(&PoolOf()->gameObject());
  Frames(1);
  EXPECT_FALSE(copy);
  EXPECT_NE(EffectPool::Spawn(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr) << "a new pool is made";
}

}  // namespace
