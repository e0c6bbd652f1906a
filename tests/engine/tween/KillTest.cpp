#include "TweenTestSupport.h"

#include "engine/core/Log.h"
#include "engine/tween/RotationTween.h"
#include "engine/tween/SegmentsTween.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class KillTest : public TweenTest {};

struct KillRow {
  const char* what;
  int loops;
  bool complete;
  std::vector<std::string> callbacksAtKill;
  float valueAfter;  // of a linear 0 -> 4 tween over 0.25 s, killed after 8 frames
  // Expected return of DOTween::Kill: a completing kill of one tween counts 2, a plain kill counts
  // 1.
  int killCount;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name in failures
  // instead of its raw bytes.
  friend void PrintTo(const KillRow& row, std::ostream* out) { *out << row.what; }
};

class KillByTargetTest : public KillTest, public ::testing::WithParamInterface<KillRow> {};

TEST_P(KillByTargetTest, CallbacksValueAndCount) {
  const KillRow& row = GetParam();
  int target = 0;
  // The address of a local int serves as the target, so a target is just an identity here and
  // needs no engine object.
  TweenHandle tween = Journaled(TweenValue(4.0f, 0.25f).SetEase(Ease::Linear).SetLoops(row.loops).SetTarget(&target));
  Frames(8);
  // Drops the start and the eight updates journaled so far, leaving only what the kill itself
  // fires.
  calls.clear();

  EXPECT_EQ(DOTween::Kill(&target, row.complete), row.killCount);
  EXPECT_EQ(calls, row.callbacksAtKill);
  EXPECT_NEAR(value, row.valueAfter, 1e-5f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(DOTween::IsTweening(&target));
  Frames(8);
  EXPECT_NEAR(value, row.valueAfter, 1e-5f);  // nothing moves any more
}

// Eight of 16 frames leave the linear value at 2. Completing jumps to 4 with a single update, even
// with loops still to run, and journals no "step". An endless tween has no end to jump to, so it
// stays at 2 and counts 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, KillByTargetTest,
    ::testing::Values(KillRow{"Plain", 1, false, {"kill"}, 2.0f, 1},
                      KillRow{"Completing", 1, true, {"update", "complete", "kill"}, 4.0f, 2},
                      KillRow{"CompletingLooped", 3, true, {"update", "complete", "kill"}, 4.0f, 2},
                      KillRow{"CompletingEndlessIsAPlainKill", -1, true, {"kill"}, 2.0f, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(KillTest, KillByTargetLeavesOtherTargetsAlone) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  DOMove(a, {1.0f, 0.0f, 0.0f}, 1.0f);
  DOScale(a, 2.0f, 1.0f);
  TweenHandle other = DOMove(b, {1.0f, 0.0f, 0.0f}, 1.0f);
  Frames(1);
  // Counts both the move and the scale on `a`; the second call below finds nothing left and
  // returns 0.
  EXPECT_EQ(DOTween::Kill(&a), 2);
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(DOTween::Kill(&a), 0);
}

TEST_F(KillTest, HandleKillBeforeTheFirstUpdateStillCompletes) {
  value = 1.0f;
  TweenHandle tween = Journaled(TweenValue(5.0f, 1.0f));
  tween.Kill(true);
  EXPECT_EQ(value, 5.0f);
  EXPECT_THAT(calls, ElementsAre("update", "complete", "kill"));  // no start: it never played
  EXPECT_FALSE(tween.IsActive());
  tween.Kill(true);  // a dead handle does nothing
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(KillTest, KillInsideOnUpdateStopsAtOnceAndTheFrameGoesOn) {
  // Declared before the tween exists so that its own callback can capture the handle by reference
  // and kill through it.
  TweenHandle first;
  float second = 0.0f;
  int firstUpdates = 0;
  first = TweenValue(1.0f, 0.25f).SetEase(Ease::Linear).OnUpdate([&] {
    ++firstUpdates;
    if (firstUpdates == 16) first.Kill();  // the frame on which it would also complete
  });
  first.OnComplete([&] { calls.push_back("complete"); }).OnKill([&] { calls.push_back("kill"); });
  // Created second, so its turn comes after the kill in frame 16; reaching 1 shows that the loop
  // carried on.
  DOTween::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.25f).SetEase(Ease::Linear);

  Frames(16);
  EXPECT_FALSE(first.IsActive());
  EXPECT_THAT(calls, ElementsAre("kill"));  // killed inside its own update: no OnComplete
  EXPECT_EQ(second, 1.0f);                  // the tween after it still ran that frame
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(KillTest, TweenKilledEarlierInTheFrameDoesNotRunThatFrame) {
  float later = 0.0f;
  TweenHandle victim;
  // This tween is created first and therefore updated first, so the victim is dead before its turn
  // in frame 1. The later calls reach a dead handle and change nothing.
  TweenValue(1.0f, 1.0f).OnUpdate([&] { victim.Kill(); });
  victim = DOTween::To([&] { return later; }, [&](float v) { later = v; }, 1.0f, 1.0f);
  Frames(4);
  EXPECT_EQ(later, 0.0f);
  EXPECT_FALSE(victim.IsActive());
}

TEST_F(KillTest, TweenStartedInOnCompleteBeginsNextFrame) {
  Transform& t = NewTransform("t");
  TweenHandle followUp;
  DOMove(t, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    followUp = DOMove(t, {1.0f, 2.0f, 0.0f}, 0.25f).SetEase(Ease::Linear);
  });
  Frames(16);
  EXPECT_EQ(t.position(), glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_TRUE(followUp.IsActive());
  // Eight frames are half of 0.25 s, so y is 1. Had the follow-up already advanced in the frame
  // that started it, y would be 1.125.
  Frames(8);
  EXPECT_THAT(t.position(), Vec3Near(glm::vec3(1.0f, 1.0f, 0.0f), 1e-5f));
}

TEST_F(KillTest, KillByTargetInsideTheUpdateLoop) {
  Transform& t = NewTransform("t");
  TweenHandle move = DOMove(t, {8.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  int counted = -1;
  TweenValue(1.0f, 1.0f).OnUpdate([&] {
    // The negative start value lets only the first update kill; a second call would overwrite the
    // count with 0.
    if (counted < 0) counted = DOTween::Kill(&t, true);
  });
  Frames(2);
  EXPECT_EQ(counted, 2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(t.position().x, 8.0f);
}

TEST_F(KillTest, AutoKillOffKeepsACompletedTweenAlive) {
  TweenHandle tween = Journaled(TweenValue(1.0f, 0.25f).SetAutoKill(false));
  // Four frames more than the 16 needed, to show that a completed tween that stays alive doesn't
  // complete again.
  Frames(20);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1);
  tween.Kill(true);  // already complete: nothing more than the kill
  EXPECT_EQ(calls.back(), "kill");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1);
}

TEST_F(KillTest, DeadHandleStaysDeadWhenItsSlotIsReused) {
  TweenHandle old = TweenValue(1.0f, 1.0f);
  old.Kill();
  TweenHandle fresh = TweenValue(2.0f, 1.0f);
  EXPECT_EQ(fresh.id().index, old.id().index);  // the freed slot is taken again
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  old.SetEase(Ease::Linear).Kill();  // must not reach the new tween
  EXPECT_TRUE(fresh.IsActive());
}

TEST_F(KillTest, DestroyedTargetDiesSilently) {
  GameObject* go = GameObject::Create("doomed");
  Transform& t = go->transform();
  // The "move." prefix keeps these entries apart from "jump.kill" in the shared journal.
  TweenHandle move = Journaled(DOMove(t, {5.0f, 0.0f, 0.0f}, 1.0f), "move.");
  SequenceHandle jump = DOJump(t, {0.0f, 0.0f, 4.0f}, 2.0f, 1, 1.0f);
  jump.OnKill([&] { calls.push_back("jump.kill"); });
  TweenHandle shake = DOShakeScale(t, 1.0f).SetLoops(-1);
  Frames(4);
  calls.clear();

  Destroy(go);
  Frames(1);  // still updated this frame, freed at its end
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(jump.IsActive());
  EXPECT_FALSE(shake.IsActive());
  EXPECT_THAT(calls, ElementsAre("move.update"));  // no completion, no kill callbacks
  Frames(4);
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(KillTest, DestroyingAnObjectFromATweenCallbackIsSafe) {
  GameObject* go = GameObject::Create("doomed");
  TweenHandle move = DOMove(go->transform(), {5.0f, 0.0f, 0.0f}, 1.0f);
  TweenValue(1.0f, 1.0f).OnUpdate([&] {
    if (go) {
      DestroyImmediate(go);
      // Cleared so that this tween's later updates don't destroy the object a second time.
      go = nullptr;
    }
  });
  Frames(3);
  EXPECT_FALSE(move.IsActive());
}

TEST_F(KillTest, SafeModeKillsATweenWhoseSetterThrows) {
  LogCapture log;
  float other = 0.0f;
  int tries = 0;
  TweenHandle broken = DOTween::To([] { return 0.0f; },
                                   [&](float) {
                                     ++tries;
                                     throw std::runtime_error("target gone");
                                   },
                                   1.0f, 1.0f)
                           .OnComplete([&] { calls.push_back("complete"); });
  DOTween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.25f);
  Frames(16);
  // The first throw ends the tween: the setter isn't tried again in the other 15 frames, and the
  // message is logged once.
  EXPECT_EQ(tries, 1);
  EXPECT_FALSE(broken.IsActive());
  EXPECT_THAT(calls, ::testing::IsEmpty());
  EXPECT_EQ(other, 1.0f);
  EXPECT_EQ(log.CountContaining("target gone"), 1u);
}

TEST_F(KillTest, SafeModeSwallowsAThrowingCallback) {
  LogCapture log;
  TweenValue(1.0f, 0.25f)
      .OnUpdate([] { throw std::runtime_error("bad update"); })
      .OnComplete([&] { calls.push_back("complete"); });
  Frames(16);
  EXPECT_EQ(value, 1.0f);
  EXPECT_THAT(calls, ElementsAre("complete"));
  // Unlike a throwing setter, a throwing callback doesn't end the tween, so each of the 16 updates
  // logs once and the value still arrives.
  EXPECT_EQ(log.CountContaining("bad update"), 16u);
}

TEST_F(KillTest, WithoutSafeModeExceptionsReachTheCaller) {
  // This flag is static and outlives the test; the fixture's TearDown turns it back on for the
  // next one.
  DOTween::useSafeMode = false;
  TweenValue(1.0f, 0.25f).OnUpdate([] { throw std::runtime_error("bad update"); });
  EXPECT_THROW(Frames(1), std::runtime_error);
}

}  // namespace

// Killing a target's tweens also kills what their completion or kill callbacks start on that
// target, counts each, and leaves what they start on another target running.
TEST_F(KillTest, KillByTargetTakesTheTweensItsCallbacksStartOnTheSameTarget) {
  struct Row {
    const char* what;
    bool complete;
    bool fromKill;  // OnKill starts the follow-up (else OnComplete)
    bool sameTarget;
    int count;
  };
  const Row rows[] = {
      {"OnComplete, same target", true, false, true, 3},
      {"OnKill, same target", false, true, true, 2},
      {"OnKill while completing, same target", true, true, true, 3},
      {"OnComplete, other target", true, false, false, 2},
  };
  for (const Row& row : rows) {
    engine::Engine::Reset();
    int target = 0;
    int other = 0;
    TweenHandle follow;
    auto start = [&] {
      follow = TweenValue(9.0f, 1.0f).SetTarget(row.sameTarget ? &target : &other);
    };
    TweenHandle first = TweenValue(4.0f, 1.0f).SetTarget(&target);
    if (row.fromKill) first.OnKill(start);
    else first.OnComplete(start);
    Frames(2);
    EXPECT_EQ(DOTween::Kill(&target, row.complete), row.count) << row.what;
    ASSERT_TRUE(follow.IsActive() != row.sameTarget) << row.what;
    EXPECT_FALSE(DOTween::IsTweening(&target)) << row.what;
    EXPECT_EQ(DOTween::IsTweening(&other), !row.sameTarget) << row.what;
  }
}

// A handle reads inactive as soon as its tween ends, however it ends: killed from another
// tween's callback (checked right there, before any sweep), completed by hand, by KillAll, or
// held across an engine reset that emptied every slot.
TEST_F(KillTest, AHandleReadsInactiveAsSoonAsItsTweenEnds) {
  enum class End { KilledInACallback, CompletedByHand, KillAll, EngineReset };
  struct Row {
    const char* how;
    End end;
  };
  const Row rows[] = {{"killed from another tween's callback", End::KilledInACallback},
                      {"completed by hand", End::CompletedByHand},
                      {"KillAll", End::KillAll},
                      {"engine reset", End::EngineReset}};
  for (const Row& row : rows) {
    engine::Engine::Reset();
    int target = 0;
    TweenHandle tween = TweenValue(4.0f, 1.0f).SetTarget(&target);
    bool seenActiveInCallback = true;
    float killer = 0.0f;  // the other tween moves its own value
    if (row.end == End::KilledInACallback) {
      DOTween::To([&] { return killer; }, [&](float v) { killer = v; }, 1.0f, 1.0f).OnUpdate([&] {
        if (DOTween::Kill(&target) > 0) seenActiveInCallback = tween.IsActive();
      });
    }
    Frames(2);
    switch (row.end) {
      case End::KilledInACallback: EXPECT_FALSE(seenActiveInCallback) << row.how; break;
      case End::CompletedByHand: tween.Complete(); break;
      case End::KillAll: EXPECT_GE(DOTween::KillAll(), 1) << row.how; break;
      case End::EngineReset: engine::Engine::Reset(); break;
    }
    EXPECT_FALSE(tween.IsActive()) << row.how;
    EXPECT_FALSE(DOTween::IsTweening(&target)) << row.how;
    const float held = value;
    Frames(4);
    EXPECT_EQ(value, held) << row.how;  // nothing moves it any more
  }
}

// Completing a tween by hand whose setter throws (safe mode) kills it, even one that is kept
// alive after completion (auto-kill off), and logs the error once.
TEST_F(KillTest, CompletingATweenWhoseSetterThrowsKillsItEvenWithoutAutoKill) {
  for (const bool autoKill : {true, false}) {
    engine::Engine::Reset();
    LogCapture log;
    TweenHandle broken = DOTween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter gone"); },
                                     1.0f, 1.0f)
                             .SetAutoKill(autoKill);
    broken.Complete();
    EXPECT_FALSE(broken.IsActive()) << "auto-kill " << autoKill;
    EXPECT_EQ(log.CountContaining("setter gone"), 1u) << "auto-kill " << autoKill;
  }
}

// KillAll returns how many tweens it completed (with complete) plus how many it killed; an
// endless tween is killed without completing; nothing is left running.
TEST_F(KillTest, KillAllCountsWhatItCompletedAndKilled) {
  struct Row {
    const char* what;
    int plain;
    int endless;
    bool complete;
    int count;
  };
  const Row rows[] = {{"nothing running", 0, 0, true, 0},
                      {"two killed", 2, 0, false, 2},
                      {"two completed and killed", 2, 0, true, 4},
                      {"an endless one is only killed", 1, 1, true, 3}};
  for (const Row& row : rows) {
    engine::Engine::Reset();
    for (int i = 0; i < row.plain; ++i) TweenValue(4.0f, 1.0f);
    for (int i = 0; i < row.endless; ++i) TweenValue(4.0f, 1.0f).SetLoops(-1);
    Frames(1);
    EXPECT_EQ(DOTween::KillAll(row.complete), row.count) << row.what;
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0) << row.what;
  }
}

// A tween that cannot start (its getter throws, or a path has no points) is killed at its first
// update: its setter is never called, no OnStart or OnComplete fires, only OnKill, and a getter
// that throws is reported once.
TEST_F(KillTest, ATweenThatCannotStartIsKilledWithoutTouchingItsTarget) {
  struct Row {
    const char* what;
    bool getterThrows;
    bool makesATurn;  // a turn, else a path of points (when not a plain value)
    bool plainValue;
  };
  const Row rows[] = {{"value whose getter throws", true, false, true},
                      {"turn whose getter throws", true, true, false},
                      {"path whose getter throws", true, false, false},
                      {"path without points", false, false, false}};
  for (const Row& row : rows) {
    engine::Engine::Reset();
    calls.clear();
    LogCapture log;
    int sets = 0;
    auto fail = [&row] {
      if (row.getterThrows) throw std::runtime_error("no start value");
    };
    TweenManager& manager = TweenManager::Instance();
    TweenHandle tween;
    if (row.plainValue) {
      tween = DOTween::To([&] { fail(); return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0f);
    } else if (row.makesATurn) {
      auto turn = manager.Make<RotationTween>();
      turn->getter = [&] { fail(); return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); };
      turn->setter = [&](glm::quat) { ++sets; };
      turn->endEuler = {0.0f, 90.0f, 0.0f};
      turn->duration = 1.0f;
      tween = TweenHandle(manager.Add(std::move(turn)));
    } else {
      auto path = manager.Make<SegmentsTween>();
      path->getter = [&] { fail(); return glm::vec3(0.0f); };
      path->setter = [&](glm::vec3) { ++sets; };
      if (row.getterThrows) {
        path->points = {glm::vec3(1.0f), glm::vec3(0.0f)};
        path->durations = {0.5f, 0.5f};
      }
      path->duration = 1.0f;
      tween = TweenHandle(manager.Add(std::move(path)));
    }
    Journaled(tween);
    Frames(2);
    EXPECT_FALSE(tween.IsActive()) << row.what;
    EXPECT_EQ(sets, 0) << row.what;
    EXPECT_THAT(calls, ElementsAre("kill")) << row.what;
    EXPECT_EQ(log.CountContaining("no start value"), row.getterThrows ? 1u : 0u) << row.what;
  }
}

// Safe mode catches whatever is thrown, not only standard exceptions: a setter that throws kills
// its tween with one warning, a callback that throws is logged each time and the tween goes on.
TEST_F(KillTest, SafeModeCatchesExceptionsOfAnyType) {
  struct Row {
    const char* what;
    bool fromTheSetter;
    const char* warning;
    std::size_t warnings;  // over the 16 frames of the tween
    bool completes;
  };
  const Row rows[] = {{"setter", true, "Tween: its target or setter failed, the tween was killed", 1, false},
                      {"callback", false, "Tween: a callback threw and was ignored", 16, true}};
  for (const Row& row : rows) {
    engine::Engine::Reset();
    LogCapture log;
    bool completed = false;
    TweenHandle tween = DOTween::To([] { return 0.0f; },
                                    [&](float v) {
                                      if (row.fromTheSetter) throw 42;
                                      value = v;
                                    },
                                    1.0f, 0.25f)
                            .OnUpdate([&] {
                              if (!row.fromTheSetter) throw 7;
                            })
                            .OnComplete([&] { completed = true; });
    Frames(16);
    EXPECT_EQ(log.Count(row.warning), row.warnings) << row.what;
    EXPECT_EQ(completed, row.completes) << row.what;
    EXPECT_FALSE(tween.IsActive()) << row.what;
  }
}

// Without safe mode a tween runs as usual, and what its setter or callback throws reaches the
// frame loop.
TEST_F(KillTest, WithoutSafeModeTweensRunAndTheirFailuresReachTheFrameLoop) {
  DOTween::useSafeMode = false;
  TweenHandle plain = TweenValue(4.0f, 0.25f).SetEase(Ease::Linear);
  Frames(8);
  EXPECT_NEAR(value, 2.0f, 1e-5f);
  plain.Kill();

  DOTween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter gone"); }, 1.0f, 1.0f);
  EXPECT_THROW(Frames(1), std::runtime_error);
}

// An engine reset leaves no trace in the tween system: a tween made after it runs once per
// frame, at its own pace, and is the only one counted.
TEST_F(KillTest, ATweenMadeAfterAnEngineResetRunsAtItsOwnPace) {
  TweenValue(4.0f, 1.0f);
  TweenValue(4.0f, 1.0f).SetLoops(-1);
  Frames(2);
  engine::Engine::Reset();
  value = 0.0f;
  TweenValue(4.0f, 0.25f).SetEase(Ease::Linear);
  EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
  Frames(8);
  EXPECT_NEAR(value, 2.0f, 1e-5f);
}

// Once a tween is freed, nothing its callbacks, getter or setter captured is kept alive: every
// kind, whether killed, completed or freed by a reset.
TEST_F(KillTest, AFreedTweenReleasesWhatItCaptured) {
  enum class End { Killed, Completed, Reset };
  struct Row {
    const char* what;
    bool sequence;
    End end;
  };
  const Row rows[] = {{"value tween killed", false, End::Killed},
                      {"value tween completed", false, End::Completed},
                      {"sequence killed", true, End::Killed},
                      {"sequence completed", true, End::Completed},
                      {"sequence freed by a reset", true, End::Reset}};
  for (const Row& row : rows) {
    engine::Engine::Reset();
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    TweenHandle tween = row.sequence ? TweenHandle(DOTween::Sequence().AppendInterval(0.25f))
                                     : TweenValue(1.0f, 0.25f).OnUpdate([held] { ++*held; });
    tween.OnComplete([held] { ++*held; }).OnKill([held] { ++*held; });
    held.reset();
    Frames(2);
    switch (row.end) {
      case End::Killed: tween.Kill(); break;
      case End::Completed: Frames(16); break;
      case End::Reset: engine::Engine::Reset(); break;
    }
    EXPECT_FALSE(tween.IsActive()) << row.what;
    EXPECT_TRUE(watch.expired()) << row.what;
  }
}

// IsTweening says whether an object has a live tween: from its first tween on, until the last one
// is killed.
TEST_F(KillTest, IsTweeningSaysWhetherAnObjectHasALiveTween) {
  Transform& t = NewTransform("t");
  EXPECT_FALSE(DOTween::IsTweening(&t));
  TweenHandle move = DOMove(t, {1.0f, 0.0f, 0.0f}, 1.0f);
  EXPECT_TRUE(DOTween::IsTweening(&t));
  TweenHandle scale = DOScale(t, 2.0f, 1.0f);
  EXPECT_TRUE(DOTween::IsTweening(&t));
  move.Kill();
  EXPECT_TRUE(DOTween::IsTweening(&t));
  scale.Kill();
  EXPECT_FALSE(DOTween::IsTweening(&t));
}

// Counting tweens before any tween was made finds none, and makes no tween system.
TEST_F(KillTest, CountingTweensBeforeAnyWasMadeFindsNone) {
  engine::Engine::Shutdown();
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
  EXPECT_EQ(engine::Engine::FindSystem<TweenManager>(), nullptr);
  TweenManager::Instance();  // as every test starts
}
