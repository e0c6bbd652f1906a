// The frame loop runs the systems in the order of their declared phases, whichever was
// registered (first used) first: replays depend on a fixed per-frame order.
#include "EngineFixture.h"

#include "engine/core/EngineSystem.h"
#include "engine/core/MainThread.h"
#include "engine/routine/Routine.h"

#include <stdexcept>

using engine::Engine;
using engine::EngineSystem;
using engine::FramePhase;
using engine::GameObject;
using ::testing::ElementsAre;

namespace {

std::vector<std::string>* g_journal = nullptr;  // set while a test listens

class Probe final : public EngineSystem {
 public:
  Probe(FramePhase phase, std::string name) : EngineSystem(phase), name_(std::move(name)) {}
  void Tick(float dt) override {
    lastDt = dt;
    if (g_journal) g_journal->push_back(name_);
  }
  void OnObjectDestroyed(engine::Object&) override { ++destroyNotices; }
  void Reset() override { ++resets; }
  float lastDt = -1.0f;
  int destroyNotices = 0;
  int resets = 0;

 private:
  std::string name_;
};

Probe g_physics(FramePhase::Physics, "Physics");
Probe g_tweens(FramePhase::Tweens, "Tweens");
Probe g_navigation(FramePhase::Navigation, "Navigation");
Probe g_animators(FramePhase::Animators, "Animators");
Probe g_render(FramePhase::Render, "Render");
Probe g_audio(FramePhase::Audio, "Audio");
Probe g_overlay(FramePhase::Overlay, "Overlay");
Probe g_untimedA(FramePhase::None, "UntimedA");
Probe g_untimedB(FramePhase::None, "UntimedB");

// This test binary links no real system, so the probes hold every phase. They register in a
// scrambled order, some twice, as lazily created systems would.
void RegisterProbes() {
  static const bool registered = [] {
    for (Probe* p : {&g_overlay, &g_untimedB, &g_audio, &g_navigation, &g_physics, &g_render, &g_untimedA,
                     &g_animators, &g_navigation, &g_tweens, &g_overlay, &g_untimedB})
      Engine::RegisterSystem(p);
    return true;
  }();
  (void)registered;
}

struct Hooks : engine::Behaviour {
  std::vector<std::string>* journal = nullptr;
  void Start() override { StartCoroutine(EveryFrame()); }
  void FixedUpdate() override { journal->push_back("FixedUpdate"); }
  void Update() override { journal->push_back("Update"); }
  void LateUpdate() override { journal->push_back("LateUpdate"); }
  void OnGUI() override { journal->push_back("OnGUI"); }
  void OnDestroy() override { journal->push_back("OnDestroy"); }
  engine::Routine EveryFrame() {
    for (;;) {
      co_await engine::WaitForSeconds(0.0f);
      journal->push_back("routine");
    }
  }
};

class FrameOrderTest : public EngineTest {
 protected:
  void SetUp() override {
    RegisterProbes();
    EngineTest::SetUp();
    g_journal = &log;
  }
  void TearDown() override {
    g_journal = nullptr;
    EngineTest::TearDown();
  }
};

}  // namespace

TEST_F(FrameOrderTest, SystemsTickInDeclaredPhaseOrderAmongTheHooks) {
  auto* hooks = GameObject::Create("Hooks")->AddComponent<Hooks>();
  hooks->journal = &log;
  Engine::Step(0.02f);  // Start runs the routine to its first wait
  log.clear();

  engine::Destroy(&hooks->gameObject());
  engine::MainThread::Post([this] { log.push_back("posted"); });
  Engine::Step(0.03f);  // exactly one fixed step
  EXPECT_THAT(log, ElementsAre("FixedUpdate", "Physics", "Update", "routine", "Tweens", "Navigation", "Animators",
                               "LateUpdate", "Render", "Audio", "OnGUI", "Overlay", "OnDestroy", "posted"));
  EXPECT_FLOAT_EQ(g_physics.lastDt, 0.02f);  // the fixed step
  for (const Probe* p : {&g_tweens, &g_navigation, &g_animators, &g_render, &g_audio, &g_overlay})
    EXPECT_FLOAT_EQ(p->lastDt, 0.03f);  // the frame
}

TEST_F(FrameOrderTest, PhysicsTicksOncePerFixedStepAndNotInAFrameWithout) {
  Engine::Step(0.01f);  // no fixed step yet
  Engine::Step(0.05f);  // 0.06 s: three
  EXPECT_EQ(std::count(log.begin(), log.end(), "Physics"), 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Tweens"), 2);  // registered twice, ticks once a frame
  EXPECT_EQ(std::count(log.begin(), log.end(), "Overlay"), 2);
}

TEST_F(FrameOrderTest, UntimedSystemsNeverTickButResetAndHearOfDestruction) {
  const int resetsBefore = g_untimedA.resets;
  const int noticesBefore = g_untimedB.destroyNotices;
  GameObject* go = GameObject::Create("Doomed");
  engine::Destroy(go);
  Engine::Step(0.02f);
  Engine::Reset();
  EXPECT_THAT(log, ::testing::Not(::testing::Contains(::testing::StartsWith("Untimed"))));
  EXPECT_EQ(g_untimedB.destroyNotices - noticesBefore, 2);  // the object and its Transform
  EXPECT_EQ(g_untimedA.resets - resetsBefore, 1);
}

TEST_F(FrameOrderTest, ASecondSystemForATakenPhaseIsRefused) {
  Probe intruder(FramePhase::Navigation, "Intruder");
  EXPECT_THROW(Engine::RegisterSystem(&intruder), std::logic_error);
  Engine::Step(0.02f);
  EXPECT_THAT(log, ::testing::Contains("Navigation"));
  EXPECT_THAT(log, ::testing::Not(::testing::Contains("Intruder")));
}
