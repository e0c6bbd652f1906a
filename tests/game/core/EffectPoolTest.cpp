// The effect pool: a copy whose time is up waits outside the scene and comes back as a new
// copy would, so that pooling changes nothing the game can see (order, ids, random numbers).
#include "tests/game/core/CoreTestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/routine/Routine.h"
#include "game/core/AutoDestroy.h"
#include "game/core/EffectPool.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using coretest::CoreWorld;
using engine::GameObject;
using engine::SceneManager;
using ::testing::ElementsAre;

// Checks that effect copies reused by the pool behave like copies built and destroyed one by one.
// Spark builds the template, the fixture steps the engine by kDt, and the tests read back the
// scene roots, the particles and the pool's parked count. Play runs one fixed script of spawns
// with or without the pool, and its two outcomes are compared. The step of 1/64 s is exact in
// binary, so 16 steps add up to exactly the default life of 0.25 s and a 17th step takes a copy
// safely past it.
constexpr float kDt = 1.0f / 64.0f;

// The root counts its own time while the child Emitter, offset from it, throws six particles at
// its start. They live 0.2 s, less than the default 0.25 s of the copy, so a copy about to go has
// no particles left. World simulation space gives particle positions in scene coordinates, which
// the tests compare directly.
std::shared_ptr<engine::Template> Spark(float time = 0.25f) {
  return std::make_shared<engine::Template>(nlohmann::json::parse(R"({"name": "Spark",
      "components": [ {"type": "AutoDestroy", "time": )" + std::to_string(time) + R"(} ],
      "children": [ {"name": "Emitter", "position": [0, 0.5, 0.25], "components": [ {"type": "ParticleSystem",
        "loop": false, "duration": 0.1, "rateOverTime": 0, "burstCount": 6, "startSpeed": 2, "startLifetime": 0.2,
        "shapeAngle": 55, "simulationSpace": "World"} ]} ]})"),
                                            "spark.json");
}

class EffectPoolTest : public CoreWorld {
 protected:
  // The template names its component types as text in JSON, so ParticleSystem is registered here
  // on top of the types the base fixture registers.
  void SetUp() override {
    CoreWorld::SetUp();
    engine::RegisterParticleSystem();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(kDt);
  }
  static std::vector<std::string> Roots(const engine::Scene& scene) {
    std::vector<std::string> names;
    for (GameObject* root : scene.GetRootGameObjects()) names.push_back(root->name);
    return names;
  }
  // Nothing is checked on the way: the copy must still have its child Emitter with a
  // ParticleSystem, as every copy of Spark has.
  static engine::ParticleSystem& Emitter(GameObject& copy) {
    return *copy.transform().Find("Emitter")->gameObject().GetComponent<engine::ParticleSystem>();
  }
};

TEST_F(EffectPoolTest, ACopyWhoseTimeIsUpWaitsAndTheNextSpawnWakesItWhereAsked) {
  const auto spark = Spark();
  EffectPool pool;
  Frames(1);
  GameObject* first = pool.Spawn(spark, {1.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  ASSERT_NE(first, nullptr);
  Frames(17);  // 0.266 s
  EXPECT_EQ(pool.ParkedCount(*spark), 1);
  EXPECT_FALSE(first->activeSelf());
  // A parked copy is inactive and also sits in the persistent scene, so a walk over the active
  // scene's roots does not meet it.
  EXPECT_EQ(first->scene(), &SceneManager::PersistentScene());
  EXPECT_THAT(Roots(SceneManager::GetActiveScene()), ElementsAre());
  // Created while the copy is parked: the order Monster, Spark expected below then proves that a
  // woken copy joins as the last root instead of taking its old place.
  GameObject::Create("Monster");

  // A quarter turn about Y carries the emitter's offset (0, 0.5, 0.25) to (0.25, 0.5, 0). Added to
  // the spawn point (4, 0, 2) this gives the (4.25, 0.5, 2) checked below, so both position and
  // rotation must reach the child.
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  GameObject* again = pool.Spawn(spark, {4.0f, 0.0f, 2.0f}, turned);
  EXPECT_EQ(again, first) << "the same object, reused";
  EXPECT_EQ(pool.ParkedCount(*spark), 0);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_THAT(Roots(SceneManager::GetActiveScene()), ElementsAre("Monster", "Spark")) << "the newest root";
  const engine::ParticleSystem& emitter = Emitter(*again);
  // No frame has run since the spawn, so the burst was emitted inside the call itself and its
  // particles still sit exactly at the emitter.
  ASSERT_EQ(emitter.particleCount(), 6) << "the burst of a new start, nothing left from the first";
  const glm::vec3 at = emitter.transform().position();
  EXPECT_NEAR(at.x, 4.25f, 1e-5f);
  EXPECT_NEAR(at.y, 0.5f, 1e-5f);
  EXPECT_NEAR(at.z, 2.0f, 1e-5f);
  for (const engine::Particle& p : emitter.particles()) EXPECT_EQ(p.position, at);

  Frames(17);
  EXPECT_EQ(pool.ParkedCount(*spark), 1) << "and it comes back again";
}

// What the rest of the game sees after a run of spawns, pooled or each one built and destroyed.
struct Outcome {
  std::vector<std::string> roots;
  int idsTaken = 0;       // instance ids handed out during the run
  float nextRandom = 0;   // the game's next random number
  std::vector<float> particles;  // every live particle's x, in walk order
};

// The reset and the fixed seed give both runs the same starting point; without them ids and random
// numbers could not be compared. The pool is local and lives until the outcome has been collected.
Outcome Play(const std::shared_ptr<engine::Template>& spark, bool pooled) {
  engine::Engine::Reset();
  engine::Random::InitState(7);
  EffectPool pool;
  auto spawn = [&](float x) {
    const glm::vec3 at{x, 0.0f, 0.0f};
    const glm::quat facing = glm::angleAxis(x, glm::vec3(0.0f, 1.0f, 0.0f));
    if (pooled) pool.Spawn(spark, at, facing);
    else engine::Instantiate(*spark, at, facing);
  };
  // The id of Start is the baseline: the id of End minus this one tells how many ids the run used
  // up.
  const int firstId = GameObject::Create("Start")->transform().GetInstanceID();
  engine::Engine::Step(kDt);
  // At the third spawn the first copy is 17 steps old and parked, the second 12 steps and still
  // out. The pooled run therefore reuses one copy for the third spawn and has to build another for
  // the fourth, which covers both ways in one script.
  spawn(1.0f);
  for (int i = 0; i < 5; ++i) engine::Engine::Step(kDt);
  spawn(2.0f);
  GameObject::Create("Monster");
  for (int i = 0; i < 12; ++i) engine::Engine::Step(kDt);  // the first is gone, the second not yet
  spawn(3.0f);
  spawn(4.0f);
  for (int i = 0; i < 3; ++i) engine::Engine::Step(kDt);

  Outcome out;
  out.roots = [] {
    std::vector<std::string> names;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) names.push_back(root->name);
    return names;
  }();
  for (engine::Component* c : SceneManager::GetActiveScene().components())
    if (auto* ps = c ? engine::ComponentCast<engine::ParticleSystem>(c) : nullptr)
      for (const engine::Particle& p : ps->particles()) out.particles.push_back(p.position.x);
  // Taken after the roots were listed, so End does not appear among them.
  out.idsTaken = GameObject::Create("End")->transform().GetInstanceID() - firstId;
  out.nextRandom = engine::Random::value();
  return out;
}

TEST_F(EffectPoolTest, PooledOrNotTheWorldGoesOnTheSame) {
  const auto spark = Spark();
  const Outcome built = Play(spark, false);
  const Outcome pooled = Play(spark, true);
  ASSERT_THAT(built.roots, ElementsAre("Start", "Spark", "Monster", "Spark", "Spark"));
  EXPECT_EQ(pooled.roots, built.roots);
  EXPECT_EQ(pooled.idsTaken, built.idsTaken) << "later objects get the ids they would have had";
  EXPECT_EQ(pooled.nextRandom, built.nextRandom) << "every start drew its random directions";
  // The second copy is 15 steps old here, 0.234 s: it still stands as a root, but its particles
  // ended at 0.2 s. That leaves two bursts of six.
  ASSERT_EQ(built.particles.size(), 12u) << "the last two bursts";
  EXPECT_EQ(pooled.particles, built.particles) << "the same particles, in the same walk order";
}

TEST_F(EffectPoolTest, ACopyGoesInTheFrameAWaitOfItsTimeWouldEnd) {
  // The count is kept in Update, not by a routine; it must end where WaitForSeconds ends.
  struct Host : engine::Behaviour {};
  // The pairs mix times that fall on a frame, such as 0.25 s at 1/64, with times that fall between
  // two, such as 0.25 s at 1/30 (7.5 steps), and with steps that binary floats can't hold exactly,
  // where another way of summing could end a frame off.
  for (const float time : {0.25f, 0.5f, 0.6f, 1.0f})
    for (const float dt : {1.0f / 60.0f, 1.0f / 64.0f, 1.0f / 30.0f}) {
      SCOPED_TRACE(testing::Message() << "time " << time << ", dt " << dt);
      engine::Engine::Reset();
      engine::Engine::Step(dt);
      Host* host = GameObject::Create("Host")->AddComponent<Host>();
      const auto spark = Spark(time);
      // Built without a pool, so the copy is destroyed when its time is up and the Ref then reads
      // false.
      engine::Ref<GameObject> copy = engine::Instantiate(*spark);
      bool waited = false;
      // The lambda takes parameters instead of captures because parameters are copied into the
      // coroutine's frame, while captures would die with the temporary lambda at the end of this
      // statement.
      host->StartCoroutine([](float seconds, bool* done) -> engine::Routine {
        co_await engine::WaitForSeconds(seconds);
        *done = true;
      }(time, &waited));
      // A hundred frames are enough for the longest case: 1 s at 1/64 takes 64.
      for (int frame = 0; frame < 100 && copy; ++frame) {
        engine::Engine::Step(dt);
        EXPECT_EQ(static_cast<bool>(copy), !waited) << "frame " << frame;
      }
      EXPECT_FALSE(copy);
    }
}

TEST_F(EffectPoolTest, CopiesGoWithTheirPoolOrWhenMovedAway) {
  const auto spark = Spark();
  const glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
  engine::Ref<GameObject> parked, orphan, moved;
  {
    // The inner block ends the pool's life while one copy is parked and the other is out in the
    // scene.
    EffectPool pool;
    engine::Ref<GameObject> a = pool.Spawn(spark, {}, facing);
    engine::Ref<GameObject> b = pool.Spawn(spark, {}, facing);
    Frames(17);
    ASSERT_EQ(pool.ParkedCount(*spark), 2);
    // Which of the two parked copies wakes is left open, so the one still parked is worked out
    // from the result.
    orphan = pool.Spawn(spark, {}, facing);
    ASSERT_TRUE(orphan == a || orphan == b);
    parked = orphan == a ? b : a;
  }
  Frames(1);
  EXPECT_FALSE(parked) << "parked copies go with the pool";
  EXPECT_TRUE(orphan) << "one still out stays for its time";
  Frames(17);
  EXPECT_FALSE(orphan) << "and is then destroyed, its pool being gone";

  EffectPool pool;
  moved = pool.Spawn(spark, {}, facing);
  // A copy given a parent is not taken back when its time ends: it is destroyed, and the parked
  // count stays at zero.
  moved->transform().SetParent(&GameObject::Create("Holder")->transform());
  Frames(17);
  EXPECT_FALSE(moved) << "no longer a root of its own";
  EXPECT_EQ(pool.ParkedCount(*spark), 0);
}

}  // namespace
