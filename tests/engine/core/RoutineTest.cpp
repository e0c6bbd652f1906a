#include "EngineFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

using engine::GameObject;
using engine::Routine;

namespace {

struct Runner : engine::Behaviour {
  std::vector<int> own;
  // A test can point this at a vector of its own to read the steps after the Runner is freed.
  std::vector<int>* frames = &own;  // frame count at each step of the routine
  Routine Seconds(float s) {
    frames->push_back(engine::Time::frameCount());
    co_await engine::WaitForSeconds(s);
    frames->push_back(engine::Time::frameCount());
  }
  Routine EveryFrame(int n) {
    for (int i = 0; i < n; ++i) {
      frames->push_back(engine::Time::frameCount());
      // The wait also follows the last entry, so EveryFrame(3) stays suspended for one more frame
      // after its third step.
      co_await engine::NextFrame();
    }
  }
  Routine Child() {
    // Offsets of 100 for the child and 200 for the parent tell their entries apart in the one
    // list.
    frames->push_back(100 + engine::Time::frameCount());
    co_await engine::WaitForFrames(2);
    frames->push_back(100 + engine::Time::frameCount());
  }
  Routine Parent() {
    co_await Child();
    frames->push_back(200 + engine::Time::frameCount());
  }
};

}  // namespace

TEST_F(EngineTest, RoutinesResumeOnTheRightFrame) {
  struct Row {
    const char* what;
    // A factory, because the Runner that the routine belongs to is created anew after each Reset.
    std::function<Routine(Runner&)> make;
    std::vector<int> frames;
  };
  // A power of two, so frame times add up without rounding and 0.125 s is met exactly at 4/32. In
  // the nested row the child resumes at frame 2 and the parent goes on in that same frame: 102,
  // then 202.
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
  // One object awaited by two routines at different times, so the due time has to be kept for each
  // await and not in the object.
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
  // Started at t = 1/64 = 0.015625, hence due at 0.065625, which the fifth frame (0.078125) is the
  // first to pass.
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
  // Taken after the start, so it includes the entry that the routine wrote at once; further growth
  // comes from resumes.
  const auto before = frames.size();
  engine::Destroy(go);
  Frames(1);
  // Counts over all owners, since r has been freed by now and must not be passed.
  EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
  EXPECT_EQ(frames.size(), before + 1);  // ran this last frame, never after
}

TEST_F(EngineTest, RoutineMayStopItself) {
  struct Self : engine::Behaviour {
    int steps = 0;
    Routine Go() {
      for (;;) {
        // The stop does not cut the running body short: it goes on to the next co_await and is not
        // resumed from there. Steps 1, 2 and 3 are counted and the remaining frames add nothing.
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

TEST_F(EngineTest, WaitUntilPredicateMayStopRoutinesWithoutDisturbingOthers) {
  // The predicate ends its own routine (by stopping all, or by deactivating the object);
  // a routine of another object, started later, still runs every frame.
  struct Row {
    const char* what;
    bool deactivate;
  };
  for (const Row row : {Row{"StopAllCoroutines", false}, Row{"SetActive(false)", true}}) {
    engine::Engine::Reset();
    struct Quitter : engine::Behaviour {
      bool deactivate = false;
      int checks = 0;
      Routine Go() {
        co_await engine::WaitUntil([this] {
          ++checks;
          if (deactivate) gameObject().SetActive(false);
          else StopAllCoroutines();
          // The condition is never met, so the routine can end only through the stop. A second
          // check would show that it was still being polled.
          return false;
        });
      }
    };
    auto* quitter = GameObject::Create("Q")->AddComponent<Quitter>();
    quitter->deactivate = row.deactivate;
    auto* other = GameObject::Create("O")->AddComponent<Runner>();
    quitter->StartCoroutine(quitter->Go());
    other->StartCoroutine(other->EveryFrame(5));
    Frames(4);
    EXPECT_EQ(quitter->checks, 1) << row.what;
    // A gap in these frames would mean that removing the first routine made the scheduler skip the
    // other.
    EXPECT_EQ(*other->frames, (std::vector<int>{0, 1, 2, 3})) << row.what;
  }
}

TEST_F(EngineTest, StopAllInsideANestedRoutineEndsTheParentToo) {
  struct Nest : engine::Behaviour {
    std::vector<std::string> steps;
    Routine Child() {
      steps.push_back("child");
      // Runs while StartCoroutine is still on the stack, since parent and child both begin at once
      // and nothing has suspended yet.
      StopAllCoroutines();
      co_return;  // ends at once: the stopped parent must not carry on
    }
    Routine Parent() {
      co_await Child();
      steps.push_back("parent after child");
      co_await engine::NextFrame();
      steps.push_back("parent next frame");
    }
  };
  auto* nest = GameObject::Create("N")->AddComponent<Nest>();
  nest->StartCoroutine(nest->Parent());
  Frames(2);
  EXPECT_EQ(nest->steps, (std::vector<std::string>{"child"}));
  EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

TEST_F(EngineTest, OwnerDestroyedWhileANestedRoutineWaitsFreesTheWholeChain) {
  // Lives in a coroutine's frame, so the count tells how many frames of the chain still exist.
  struct Guard {
    int* alive;
    explicit Guard(int* a) : alive(a) { ++*alive; }
    ~Guard() { --*alive; }
  };
  struct Chain : engine::Behaviour {
    int alive = 0;
    int* aliveOut = nullptr;
    Routine Leaf() {
      Guard g(aliveOut);
      co_await engine::WaitForSeconds(10.0f);
    }
    Routine Middle() {
      Guard g(aliveOut);
      co_await Leaf();
    }
    Routine Top() {
      Guard g(aliveOut);
      co_await Middle();
    }
  };
  int alive = 0;
  GameObject* go = GameObject::Create("C");
  auto* chain = go->AddComponent<Chain>();
  // Must be set before the start: the bodies run at once and each Guard writes through this
  // pointer. It points to a local of the test because the guards are destroyed along with the
  // component.
  chain->aliveOut = &alive;
  chain->StartCoroutine(chain->Top());
  // Each await enters its child immediately, so all three bodies are already open.
  EXPECT_EQ(alive, 3);
  Frames(2);
  // The 10 s wait is far from over, so the chain is freed while suspended and not because it
  // finished.
  engine::Destroy(go);
  Frames(1);
  EXPECT_EQ(alive, 0);  // every frame of the chain destroyed, once (ASan checks the once)
  EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

TEST_F(EngineTest, ThrowingRoutineEndsWithItsParentsAndIsLogged) {
  struct Thrower : engine::Behaviour {
    std::vector<std::string> steps;
    // Throws either from the wait's condition or from the body after it has resumed; both must end
    // the parent as well.
    Routine Child(bool inCondition) {
      if (inCondition) {
        co_await engine::WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
      } else {
        co_await engine::NextFrame();
        throw std::runtime_error("bad step");
      }
    }
    Routine Parent(bool inCondition) {
      co_await Child(inCondition);
      steps.push_back("parent went on");
    }
  };
  for (const bool inCondition : {false, true}) {
    engine::Engine::Reset();
    // A fresh capture for each case. One line is expected per failure, not one for each level of
    // the chain.
    engine::LogCapture capture;
    auto* t = GameObject::Create("T")->AddComponent<Thrower>();
    t->StartCoroutine(t->Parent(inCondition));
    Frames(4);
    EXPECT_TRUE(t->steps.empty()) << inCondition;
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u) << inCondition;
    EXPECT_EQ(capture.CountContaining(inCondition ? "bad condition" : "bad step"), 1u) << inCondition;
  }
}

TEST_F(EngineTest, StartingARoutineOnAnInactiveObjectRefusesWithOneErrorLine) {
  GameObject* go = GameObject::Create("Sleeper");
  auto* r = go->AddComponent<Runner>();
  go->SetActive(false);
  engine::LogCapture capture;
  // EveryFrame(3) creates the coroutine before StartCoroutine can refuse it, so a routine has to
  // begin suspended for its body to stay unrun.
  EXPECT_FALSE(r->StartCoroutine(r->EveryFrame(3)));
  EXPECT_TRUE(r->frames->empty());  // the routine's body never ran
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

// Rules the game leans on, each a row that fails when the rule breaks. The routine is started
// from Start (frame 0) and writes "<step>@<frame>".
TEST_F(EngineTest, RoutineRulesTheGameLeansOn) {
  struct Rules : engine::Behaviour {
    std::function<Routine(Rules&)> make;
    std::vector<std::string> trace;
    // Assigned when StartCoroutine returns, which is after the bodies have run to their first
    // wait.
    engine::RoutineId root;
    bool stopById = false;  // the grandchild stops the root routine by its id, not all of them
    void Start() override { root = StartCoroutine(make(*this)); }
    void Note(const char* step) { trace.push_back(std::string(step) + "@" + std::to_string(engine::Time::frameCount())); }

    Routine WaitFrames(int n) {
      Note("begin");
      co_await engine::WaitForFrames(n);
      Note("resume");
    }
    // Start runs inside frame 0, when the clock already shows one frame. At 0.2 s per frame, a 0.6
    // s wait begun at 0.2 is due at 0.8, which is frame 3.
    Routine WaitSeconds(float s) {
      Note("begin");
      co_await engine::WaitForSeconds(s);
      Note("resume");
    }
    // Top awaits Middle, which awaits Grandchild; the grandchild stops every routine next frame.
    Routine Grandchild(bool awaitAfterStop) {
      Note("grandchild");
      // This wait also gives root time to be set; before it, StopCoroutine would get an id not yet
      // assigned.
      co_await engine::NextFrame();
      if (stopById) StopCoroutine(root);
      else StopAllCoroutines();
      // Still written, because a stop takes effect once the running body next suspends or ends.
      // Nothing may follow it in the trace, in the grandchild or in its parents.
      Note("grandchild stops");
      if (awaitAfterStop) {
        co_await engine::NextFrame();
        Note("grandchild after stop");
      }
    }
    Routine Middle(bool awaitAfterStop) {
      co_await Grandchild(awaitAfterStop);
      Note("middle after await");
    }
    Routine Top(bool awaitAfterStop) {
      co_await Middle(awaitAfterStop);
      Note("top after await");
    }
  };
  struct Row {
    const char* rule;
    float dt;
    std::function<Routine(Rules&)> make;
    std::vector<std::string> trace;
    bool stopById = false;
  };
  const Row rows[] = {
      {"zero frames resume next frame", 1.0f / 64.0f, [](Rules& r) { return r.WaitFrames(0); }, {"begin@0", "resume@1"}},
      {"negative frames resume next frame", 1.0f / 64.0f, [](Rules& r) { return r.WaitFrames(-3); },
       {"begin@0", "resume@1"}},
      // 3 x 0.2f summed falls a hair short of 0.6f: the third frame is still the one.
      {"0.6 s at 0.2 s frames", 0.2f, [](Rules& r) { return r.WaitSeconds(0.6f); }, {"begin@0", "resume@3"}},
      {"grandchild stops and ends", 1.0f / 64.0f, [](Rules& r) { return r.Top(false); },
       {"grandchild@0", "grandchild stops@1"}},
      {"grandchild stops and waits", 1.0f / 64.0f, [](Rules& r) { return r.Top(true); },
       {"grandchild@0", "grandchild stops@1"}},
      {"grandchild stops the root by id", 1.0f / 64.0f, [](Rules& r) { return r.Top(false); },
       {"grandchild@0", "grandchild stops@1"}, true},
  };
  for (const Row& row : rows) {
    engine::Engine::Reset();
    auto* rules = GameObject::Create("Rules")->AddComponent<Rules>();
    // Set after AddComponent but before the first frame, in which Start calls it.
    rules->make = row.make;
    rules->stopById = row.stopById;
    // Six frames go past the last expected resume at frame 3, so a stray later step would show up
    // in the trace.
    Frames(6, row.dt);
    EXPECT_EQ(rules->trace, row.trace) << row.rule;
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u) << row.rule;
  }
}

// A condition that already holds still costs one frame: the routine never resumes in the frame
// that started the wait, whichever hook started it, and always in the next one.
TEST_F(EngineTest, WaitUntilThatAlreadyHoldsResumesInTheNextFrame) {
  enum class From { Start, Update, LateUpdate, BetweenFrames };
  struct Starter : engine::Behaviour {
    From from = From::Start;
    int startAt = 2;  // the frame whose hook starts the routine
    std::vector<std::string> trace;
    void Note(const char* step) { trace.push_back(std::string(step) + "@" + std::to_string(engine::Time::frameCount())); }
    Routine Go() {
      Note("wait");
      co_await engine::WaitUntil([] { return true; });
      Note("resume");
    }
    void Start() override {
      if (from == From::Start) StartCoroutine(Go());
    }
    void Update() override {
      if (from == From::Update && engine::Time::frameCount() == startAt) StartCoroutine(Go());
    }
    void LateUpdate() override {
      if (from == From::LateUpdate && engine::Time::frameCount() == startAt) StartCoroutine(Go());
    }
  };
  struct Row {
    const char* hook;
    From from;
    std::vector<std::string> trace;
  };
  const Row rows[] = {
      {"Start", From::Start, {"wait@0", "resume@1"}},
      {"Update", From::Update, {"wait@2", "resume@3"}},
      {"LateUpdate", From::LateUpdate, {"wait@2", "resume@3"}},
      // Between frames the frame count already names the coming frame: that one resumes it.
      {"between frames", From::BetweenFrames, {"wait@2", "resume@2"}},
  };
  for (const Row& row : rows) {
    engine::Engine::Reset();
    auto* s = GameObject::Create("S")->AddComponent<Starter>();
    s->from = row.from;
    Frames(2);
    if (row.from == From::BetweenFrames) s->StartCoroutine(s->Go());
    Frames(4);
    EXPECT_EQ(s->trace, row.trace) << row.hook;
  }
}

// A wait condition that throws ends its routine where it waits: the code after the await never
// runs, also for a thrown value that is not an exception, and each is reported once.
TEST_F(EngineTest, ThrowingWaitConditionOrRoutineNeverRunsTheRestAndIsReportedOnce) {
  struct Thrower : engine::Behaviour {
    int kind = 0;
    bool after = false;
    Routine Go() {
      switch (kind) {
        case 0: co_await engine::WaitUntil([]() -> bool { throw std::runtime_error("bad"); }); break;
        case 1: co_await engine::WaitUntil([]() -> bool { throw 7; }); break;
        default:
          co_await engine::NextFrame();
          throw 7;
      }
      after = true;
    }
  };
  struct Row {
    const char* what;
    int kind;
    const char* message;
  };
  const Row rows[] = {
      {"condition throws an exception", 0, "wait condition threw"},
      {"condition throws a value", 1, "wait condition threw"},
      {"routine throws a value", 2, "A routine threw and was stopped"},
  };
  for (const Row& row : rows) {
    engine::Engine::Reset();
    engine::LogCapture capture;
    auto* t = GameObject::Create("T")->AddComponent<Thrower>();
    t->kind = row.kind;
    t->StartCoroutine(t->Go());
    Frames(3);
    EXPECT_FALSE(t->after) << row.what;
    EXPECT_EQ(capture.CountContaining(row.message), 1u) << row.what;
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u) << row.what;
  }
}

// Stopping frees the routine's frame at once (its locals are destroyed before the call returns),
// by id, by owner, on Reset and at Shutdown; the counts stay per owner and say 0 once no engine
// instance holds routines.
TEST_F(EngineTest, StoppedRoutinesAreFreedAtOnceAndCountedPerOwner) {
  struct Guard {
    int* alive;
    explicit Guard(int* a) : alive(a) { ++*alive; }
    ~Guard() { --*alive; }
  };
  struct Holder : engine::Behaviour {
    int* alive = nullptr;
    Routine Hold() {
      Guard g(alive);
      co_await engine::WaitForSeconds(100.0f);
    }
  };
  enum class How { ById, ByOwner, Reset, Shutdown };
  struct Row {
    const char* how;
    How stop;
  };
  const Row rows[] = {{"Stop(id)", How::ById}, {"StopAll(owner)", How::ByOwner}, {"Reset", How::Reset},
                      {"Shutdown", How::Shutdown}};
  for (const Row& row : rows) {
    engine::Engine::Reset();
    int alive = 0;
    auto* a = GameObject::Create("A")->AddComponent<Holder>();
    auto* b = GameObject::Create("B")->AddComponent<Holder>();
    a->alive = b->alive = &alive;
    const engine::RoutineId first = a->StartCoroutine(a->Hold());
    a->StartCoroutine(a->Hold());
    b->StartCoroutine(b->Hold());
    Frames(1);
    ASSERT_EQ(alive, 3) << row.how;
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(a), 2u) << row.how;
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(b), 1u) << row.how;
    switch (row.stop) {
      case How::ById:
        engine::RoutineScheduler::Stop(first);
        EXPECT_EQ(alive, 2) << row.how;
        EXPECT_EQ(engine::RoutineScheduler::RunningCount(a), 1u) << row.how;
        break;
      case How::ByOwner:
        engine::RoutineScheduler::StopAll(a);
        EXPECT_EQ(alive, 1) << row.how;
        EXPECT_EQ(engine::RoutineScheduler::RunningCount(a), 0u) << row.how;
        EXPECT_EQ(engine::RoutineScheduler::RunningCount(b), 1u) << row.how;
        break;
      case How::Reset:
        engine::RoutineScheduler::Reset();
        EXPECT_EQ(alive, 0) << row.how;
        break;
      case How::Shutdown:
        engine::Engine::Shutdown();
        EXPECT_EQ(alive, 0) << row.how;
        EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u) << row.how;
        EXPECT_EQ(engine::RoutineScheduler::RunningCount(a), 0u) << row.how;
        break;
    }
    engine::Engine::Reset();  // the rest go while `alive`, which their guards count down, is here
    EXPECT_EQ(alive, 0) << row.how;
  }
}
