#include "EngineFixture.h"

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

using engine::GameObject;
using engine::Routine;

namespace {

struct Runner : engine::Behaviour {
  std::vector<int> own;
  std::vector<int>* frames = &own;  // frame count at each step of the routine
  Routine Seconds(float s) {
    frames->push_back(engine::Time::frameCount);
    co_await engine::WaitForSeconds(s);
    frames->push_back(engine::Time::frameCount);
  }
  Routine EveryFrame(int n) {
    for (int i = 0; i < n; ++i) {
      frames->push_back(engine::Time::frameCount);
      co_await engine::NextFrame();
    }
  }
  Routine Child() {
    frames->push_back(100 + engine::Time::frameCount);
    co_await engine::WaitForFrames(2);
    frames->push_back(100 + engine::Time::frameCount);
  }
  Routine Parent() {
    co_await Child();
    frames->push_back(200 + engine::Time::frameCount);
  }
};

}  // namespace

TEST_F(EngineTest, RoutinesResumeOnTheRightFrame) {
  struct Row {
    const char* what;
    std::function<Routine(Runner&)> make;
    std::vector<int> frames;
  };
  const float dt = 1.0f / 32.0f;
  const Row rows[] = {
      // Started before frame 0: 0.1 s is reached at frame 3 (t = 4/32 = 0.125).
      {"seconds", [](Runner& r) { return r.Seconds(0.1f); }, {0, 3}},
      {"exact seconds", [](Runner& r) { return r.Seconds(0.125f); }, {0, 3}},
      {"frames", [](Runner& r) { return r.EveryFrame(3); }, {0, 1, 2}},
      {"nested", [](Runner& r) { return r.Parent(); }, {100, 102, 202}},
  };
  for (const Row& row : rows) {
    engine::Engine::Reset();
    auto* runner = GameObject::Create("R")->AddComponent<Runner>();
    runner->StartCoroutine(row.make(*runner));
    Frames(8, dt);
    EXPECT_EQ(*runner->frames, row.frames) << row.what;
  }
}

TEST_F(EngineTest, SharedWaitObjectServesManyRoutines) {
  static const engine::WaitForSeconds wait(0.05f);
  struct Waiter : engine::Behaviour {
    int done = 0;
    Routine Go() {
      co_await wait;
      ++done;
    }
  };
  auto* w = GameObject::Create("W")->AddComponent<Waiter>();
  w->StartCoroutine(w->Go());
  Frames(1, 1.0f / 64.0f);
  w->StartCoroutine(w->Go());
  Frames(3, 1.0f / 64.0f);  // t = 0.0625: the first (due 0.05) is done; the second is due 0.0656
  EXPECT_EQ(w->done, 1);
  Frames(1, 1.0f / 64.0f);
  EXPECT_EQ(w->done, 2);
}

TEST_F(EngineTest, RoutinesDropOnDestroyAndDeactivateButNotOnDisable) {
  auto count = [](Runner* r) { return engine::RoutineScheduler::RunningCount(r); };
  GameObject* go = GameObject::Create("R");
  auto* r = go->AddComponent<Runner>();
  std::vector<int> frames;  // outlives the runner
  r->frames = &frames;
  r->StartCoroutine(r->EveryFrame(100));
  r->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(count(r), 1u);
  EXPECT_EQ(frames.size(), 2u);  // disabling does not stop it (started between frames: one resume)
  go->SetActive(false);
  EXPECT_EQ(count(r), 0u);
  go->SetActive(true);
  r->StartCoroutine(r->EveryFrame(100));
  const auto before = frames.size();
  engine::Destroy(go);
  Frames(1);
  EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
  EXPECT_EQ(frames.size(), before + 1);  // ran this last frame, never after
}

TEST_F(EngineTest, RoutineMayStopItself) {
  struct Self : engine::Behaviour {
    int steps = 0;
    Routine Go() {
      for (;;) {
        if (++steps == 3) StopAllCoroutines();
        co_await engine::NextFrame();
      }
    }
  };
  auto* s = GameObject::Create("S")->AddComponent<Self>();
  s->StartCoroutine(s->Go());
  Frames(6);
  EXPECT_EQ(s->steps, 3);
}
