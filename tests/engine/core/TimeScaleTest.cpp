// Time scale 0 holds the game: nothing timed advances (fixed steps, tweens, timed routines),
// Update still runs with deltaTime 0, and scale 1 resumes everything where it stood.
#include "EngineFixture.h"

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TransformTweens.h"

namespace {

struct Clocked : engine::Behaviour {
  int fixedSteps = 0;
  std::vector<float> updateDeltas;
  bool waited = false;
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { updateDeltas.push_back(engine::Time::deltaTime()); }
  engine::Routine WaitThenMark(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    waited = true;
  }
};

TEST_F(EngineTest, TimeScaleZeroHoldsWhatIsTimedAndOneResumesItWhereItStood) {
  engine::GameObject* go = engine::GameObject::Create("Held");
  auto* clocked = go->AddComponent<Clocked>();
  clocked->StartCoroutine(clocked->WaitThenMark(0.5f));
  engine::DOMove(go->transform(), glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetEase(engine::Ease::Linear);
  const float dt = 1.0f / 64.0f;
  for (int i = 0; i < 16; ++i) engine::Engine::Step(dt);  // a quarter of a second
  const float xBefore = go->transform().position().x;
  const int stepsBefore = clocked->fixedSteps;
  const double timeBefore = engine::Time::timeAsDouble();
  ASSERT_GT(xBefore, 0.0f);
  ASSERT_GT(stepsBefore, 0);

  engine::Time::SetTimeScale(0.0f);
  clocked->updateDeltas.clear();
  for (int i = 0; i < 640; ++i) engine::Engine::Step(dt);  // ten seconds of frames
  EXPECT_EQ(go->transform().position().x, xBefore);
  EXPECT_EQ(clocked->fixedSteps, stepsBefore);
  EXPECT_FALSE(clocked->waited);
  EXPECT_EQ(engine::Time::timeAsDouble(), timeBefore);
  EXPECT_EQ(engine::Time::unscaledDeltaTime(), dt);
  ASSERT_EQ(clocked->updateDeltas.size(), 640u);  // Update still runs, with nothing to spend
  EXPECT_EQ(clocked->updateDeltas.back(), 0.0f);

  engine::Time::SetTimeScale(1.0f);
  for (int i = 0; i < 16; ++i) engine::Engine::Step(dt);
  EXPECT_TRUE(clocked->waited);  // 0.25 s before the hold and 0.25 s after it
  EXPECT_NEAR(go->transform().position().x, 5.0f, 0.01f);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(EngineTest, ResetSetsTheTimeScaleBackToOne) {
  engine::Time::SetTimeScale(-2.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine::Engine::Reset();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
