/*
 * Runs particle systems frame by frame and compares their counts, clocks, positions and colours
 * with values worked out by hand. A test takes a stopped system from the fixture, sets its fields,
 * then calls Play or Emit and advances time with Frames. Emission and particle life are separate:
 * a system can stop emitting while its particles fly on, and many of the checks turn on that
 * difference. Frame counts are chosen against the 1/64 s step, so changing the step would break
 * the expected numbers.
 */
#include "tests/engine/core/EngineFixture.h"

#include "engine/core/DataError.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"

#include <cmath>

using engine::GameObject;
using engine::ParticleSpace;
using engine::ParticleSystem;

namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  // The fixed seed makes each run draw the same launch directions. It follows the base SetUp so
  // that nothing done there can disturb the sequence.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::InitState(7);
  }
  // dt = 1/64 s: rates of 16 or 32 per second give whole particles per frame, exactly.
  // A stopped system (a new one plays on awake).
  static ParticleSystem* System() {
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->Stop();
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateForItsDurationThenEndsWithItsLastParticle) {
  ParticleSystem* ps = System();
  ps->duration = 1.0f;
  ps->loop = false;
  ps->rateOverTime = 16.0f;
  ps->startLifetime = 2.0f;
  ps->Play();
  // 32 frames are 0.5 s, and 0.5 s at 16 per second gives 8 particles.
  Frames(32);
  EXPECT_EQ(ps->particleCount(), 8);
  // This reaches 1.0 s, the full duration: 16 particles are out and emission ends.
  Frames(32);
  EXPECT_EQ(ps->particleCount(), 16);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "its particles are still out";
  // At 2.0 s even the oldest particle, born after the start, has not yet lived its 2 s, so the
  // count shows emission alone.
  Frames(64);
  EXPECT_EQ(ps->particleCount(), 16) << "no emission after the duration";
  // At 3.0 s the last particle, born by 1.0 s, has used up its 2 s, and with it the system stops
  // playing.
  Frames(64);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, LoopingSystemsBurstAtEveryCycle) {
  ParticleSystem* ps = System();
  ps->duration = 0.5f;
  ps->rateOverTime = 0.0f;
  ps->burstCount = 5;
  // The lifetime is far longer than the test, so the count is the sum of the bursts: 3 cycles of 5
  // make 15.
  ps->startLifetime = 10.0f;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 5) << "the first burst comes with Play";
  Frames(77);  // 1.2 s: cycles began at 0, 0.5 and 1.0 s
  EXPECT_EQ(ps->particleCount(), 15);
  EXPECT_TRUE(ps->isPlaying());
  // time() runs within the current cycle: 77/64 s is about 1.203 s, less two cycles of 0.5 s
  // leaves 0.203 s.
  EXPECT_NEAR(ps->time(), 0.2f, 0.02f);
}

TEST_F(ParticleSystemTest, AOneOffEffectReplaysWhileItsLastParticlesAreOut) {
  // A hit effect: a burst, no loop, particles outliving the duration; each hit calls Play.
  ParticleSystem* ps = System();
  ps->duration = 0.25f;
  ps->loop = false;
  ps->rateOverTime = 0.0f;
  ps->burstCount = 4;
  ps->startLifetime = 1.0f;
  ps->Play();
  Frames(32);  // 0.5 s: emission is over, the first burst still flies
  ASSERT_FALSE(ps->isEmitting());
  ASSERT_TRUE(ps->isPlaying());
  // Emission is over though the system still plays, so Play starts a new cycle: the clock returns
  // to 0 and 4 more particles join the 4 in flight.
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 8) << "the second hit bursts too";
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_FLOAT_EQ(ps->time(), 0.0f);
  // Whether Play restarts depends on isEmitting, not isPlaying; a restart here would give 12
  // particles.
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 8) << "Play while emitting changes nothing";
  // The first burst is now 1.0 s old, equal to its lifetime, while the second is 0.5 s old.
  Frames(32);
  EXPECT_EQ(ps->particleCount(), 4) << "the first burst has died, the second lives on";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesParticles) {
  ParticleSystem* ps = System();
  ps->rateOverTime = 32.0f;
  ps->startLifetime = 0.5f;
  ps->Play();
  Frames(16);
  ASSERT_EQ(ps->particleCount(), 8);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  // 0.5 s after the start, the oldest particle is still a little under its 0.5 s lifetime, because
  // the first one came out some frames after Play.
  Frames(16);
  EXPECT_EQ(ps->particleCount(), 8) << "the ones out live on";
  Frames(32);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  Frames(16);
  // Clear removes the particles but leaves the playing state alone, unlike Stop, which does the
  // reverse.
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  // The cap applies to Emit as well: with none out, a request for 10 yields 3.
  ps->maxParticles = 3;
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleSystemTest, ParticlesFlyInsideTheirConeAndFall) {
  struct Row {
    float angle;
    float gravityModifier;
  };
  for (const Row& row : {Row{0, 0}, Row{25, 0}, Row{90, 1}}) {
    SCOPED_TRACE(row.angle);
    // Each row starts from an empty world, so systems from the row before cannot linger.
    engine::Engine::Reset();
    ParticleSystem* ps = System();
    ps->transform().SetPosition({10, 0, 0});
    ps->transform().SetEulerAngles({0, 90, 0});  // forward is now +X
    ps->simulationSpace = ParticleSpace::World;
    ps->shapeAngle = row.angle;
    ps->gravityModifier = row.gravityModifier;
    ps->startSpeed = 2.0f;
    ps->startSize = 0.3f;
    ps->startColor = {1, 0, 0, 1};
    ps->Emit(50);
    // No frame runs between Play and Stop, so emission by rate gets no time to add particles to
    // the 50.
    ps->Play();
    ps->Stop();  // only the emitted ones
    Frames(64);
    for (const engine::Particle& p : ps->particles()) {
      EXPECT_FLOAT_EQ(p.size, 0.3f);
      EXPECT_EQ(p.color, glm::vec4(1, 0, 0, 1));
      // After 1 s gravity has added -9.81 times the modifier to the vertical velocity. Taking that
      // away and normalizing recovers the launch direction.
      const glm::vec3 launch = glm::normalize(p.velocity - glm::vec3(0, -9.81f * row.gravityModifier, 0));
      // The dot product of two unit vectors is the cosine of the angle between them, so being
      // inside the cone means being at least cos(angle): about 0.906 for 25 degrees, and 0 for 90,
      // a half sphere. The small slack absorbs float rounding.
      EXPECT_GE(glm::dot(launch, glm::vec3(1, 0, 0)), std::cos(glm::radians(row.angle)) - 1e-4f);
      // After 1 s: two metres out along the launch, minus the fall.
      const glm::vec3 expected = glm::vec3(10, 0, 0) + launch * 2.0f + glm::vec3(0, -4.905f * row.gravityModifier, 0);
      // Adding up a fall frame by frame can miss the exact 4.905 m by about half a frame's worth,
      // 9.81/128 or 0.077 m, hence the loose tolerance.
      EXPECT_NEAR(glm::distance(p.position, expected), 0.0f, 0.1f);
    }
  }
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
  for (ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
    engine::Engine::Reset();
    ParticleSystem* ps = System();
    ps->simulationSpace = space;
    // With no launch speed, the emitter's move is what separates the two spaces.
    ps->startSpeed = 0.0f;
    ps->Emit(1);
    ps->transform().SetPosition({5, 0, 0});
    Frames(1);
    ASSERT_EQ(ps->particleCount(), 1);
    const glm::vec3 stored = ps->particles()[0].position;
    // A local particle is stored relative to the emitter, so its world place needs the emitter's
    // current transform; a world particle is stored ready to use.
    const glm::vec3 world = space == ParticleSpace::Local ? ps->transform().TransformPoint(stored) : stored;
    EXPECT_EQ(world, space == ParticleSpace::Local ? glm::vec3(5, 0, 0) : glm::vec3(0, 0, 0));
  }
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndDeactivation) {
  // Created directly, since System() would stop it and hide the play on awake.
  auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake by default";
  Frames(10);
  EXPECT_GT(ps->particleCount(), 0);
  // Deactivation both stops the system and drops its particles, and activation plays it again as
  // if newly awake.
  ps->gameObject().SetActive(false);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->gameObject().SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, TemplatesSetTheFieldsAndRejectBadOnes) {
  // The type name has to be registered before a template that uses it is instantiated.
  engine::RegisterParticleSystem();
  GameObject* go = engine::Instantiate(engine::Template(nlohmann::json::parse(R"({"name": "Hit", "components": [
    {"type": "ParticleSystem", "duration": 0.3, "loop": false, "playOnAwake": false, "startLifetime": 0.4,
     "startSpeed": 3, "startSize": 0.2, "startColor": [1, 0.5, 0], "gravityModifier": 0.5,
     "rateOverTime": 0, "burstCount": 12, "maxParticles": 50, "shapeAngle": 60, "simulationSpace": "World"}]})"),
                                                       "hit.json"));
  auto* ps = go->GetComponent<ParticleSystem>();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->duration, 0.3f);
  // The template gives three channels; alpha is filled in as 1.
  EXPECT_EQ(ps->startColor, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(ps->simulationSpace, ParticleSpace::World);
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 12);

  // One row each for a negative count, an unknown space name, a negative size key and a colour key
  // with two channels.
  for (const char* bad : {R"({"type": "ParticleSystem", "burstCount": -1})",
                          R"({"type": "ParticleSystem", "simulationSpace": "Screen"})",
                          R"({"type": "ParticleSystem", "sizeOverLifetime": [1, -0.5]})",
                          R"({"type": "ParticleSystem", "colorOverLifetime": [[1, 1]]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(engine::Instantiate(engine::Template(
                     nlohmann::json::parse(std::string(R"({"components": [)") + bad + "]}"), "bad.json")),
                 engine::DataError);
  }
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirKeysOverALifetime) {
  ParticleSystem* ps = System();
  ps->startColor = {1.0f, 0.5f, 0.2f, 1.0f};
  ps->startSize = 2.0f;
  // Keys are spread evenly over the lifetime: three sit at 0, 0.5 and 1, two at 0 and 1. At age
  // 0.5 of 2 s the fraction is 0.25, halfway between the first two colour keys, so alpha is 0.75;
  // the size factor is also 0.75, giving 2 x 0.75 = 1.5.
  ps->colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0.5f}, {0, 0, 0, 0}};
  ps->sizeOverLifetime = {1.0f, 0.0f};
  // This particle is built by hand and never simulated, so its age can be set freely; ColorOf and
  // SizeOf need the system just for its keys.
  engine::Particle p;
  p.color = ps->startColor;
  p.size = ps->startSize;
  p.lifetime = 2.0f;
  struct Row {
    float age;
    glm::vec4 color;
    float size;
  } rows[] = {
      {0.0f, {1.0f, 0.5f, 0.2f, 1.0f}, 2.0f},     // the first key at birth
      {0.5f, {1.0f, 0.5f, 0.2f, 0.75f}, 1.5f},    // between the first two keys
      {1.0f, {1.0f, 0.5f, 0.2f, 0.5f}, 1.0f},     // on the middle key
      {1.5f, {0.5f, 0.25f, 0.1f, 0.25f}, 0.5f},   // between the last two
      {2.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f},     // the last key at death
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.age);
    p.age = r.age;
    const glm::vec4 c = ps->ColorOf(p);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], r.color[i], 1e-5f) << "channel " << i;
    EXPECT_NEAR(ps->SizeOf(p), r.size, 1e-5f);
  }
  // No keys, or one key: no change over time, or the same change all along.
  ps->colorOverLifetime.clear();
  // A single key holds at any age: 2 x 0.5 = 1.
  ps->sizeOverLifetime = {0.5f};
  p.age = 1.7f;
  EXPECT_EQ(ps->ColorOf(p), ps->startColor);
  EXPECT_FLOAT_EQ(ps->SizeOf(p), 1.0f);
}

TEST_F(ParticleSystemTest, WorldPositionFollowsALocalEmitter) {
  ParticleSystem* ps = System();
  ps->startSpeed = 0.0f;
  ps->transform().SetPosition({1, 2, 3});
  ps->Emit(1);
  ps->transform().SetPosition({4, 2, 3});
  EXPECT_EQ(ps->WorldPosition(ps->particles()[0]), glm::vec3(4, 2, 3));
  // Changing the space converts nothing already stored: the same (0, 0, 0) offset is now read as a
  // world position.
  ps->simulationSpace = ParticleSpace::World;
  EXPECT_EQ(ps->WorldPosition(ps->particles()[0]), glm::vec3(0, 0, 0));  // stored as it is
}

}  // namespace
