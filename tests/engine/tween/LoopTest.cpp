#include "TweenTestSupport.h"

#include <functional>

using namespace engine;

namespace {

struct LoopRow {
  const char* what;
  int loops;
  LoopType type;
  int frames;        // of 1/64 s on a 0.25 s linear tween from 0 to 4
  float expected;    // value after those frames
  int completedLoops;
  bool alive;
  friend void PrintTo(const LoopRow& row, std::ostream* out) { *out << row.what; }
};

// The TEST_F cases below share this fixture, but GetParam is valid only in the TEST_P ones.
class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopRow> {};

TEST_P(LoopTest, ValueAfterSomeLoops) {
  const LoopRow& row = GetParam();
  TweenHandle tween = TweenValue(4.0f, 0.25f).SetEase(Ease::Linear).SetLoops(row.loops, row.type);
  Frames(row.frames);
  EXPECT_NEAR(value, row.expected, 1e-5f);
  EXPECT_EQ(tween.IsActive(), row.alive);
  // The loop count is compared only while the tween lives, so `completedLoops` in the finished
  // rows isn't checked.
  if (row.alive) {
    EXPECT_EQ(tween.CompletedLoops(), row.completedLoops);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LoopTest,
    ::testing::Values(
        // 16 frames are one loop.
        LoopRow{"RestartSecondLoop", 3, LoopType::Restart, 20, 1.0f, 1, true},
        LoopRow{"RestartDoneAfterThree", 3, LoopType::Restart, 48, 4.0f, 3, false},
        LoopRow{"YoyoComingBack", 3, LoopType::Yoyo, 20, 3.0f, 1, true},
        LoopRow{"YoyoEvenCountEndsAtStart", 2, LoopType::Yoyo, 40, 0.0f, 2, false},
        LoopRow{"YoyoOddCountEndsAtEnd", 3, LoopType::Yoyo, 48, 4.0f, 3, false},
        LoopRow{"IncrementalKeepsGoing", 3, LoopType::Incremental, 36, 9.0f, 2, true},
        LoopRow{"IncrementalEndsAfterAllItsSteps", 3, LoopType::Incremental, 48, 12.0f, 3, false},
        LoopRow{"EndlessRestart", -1, LoopType::Restart, 16 * 50 + 4, 1.0f, 50, true},
        LoopRow{"EndlessYoyo", -1, LoopType::Yoyo, 16 * 51 + 4, 3.0f, 51, true},
        LoopRow{"BelowMinusOneIsEndless", -7, LoopType::Restart, 16 * 9 + 8, 2.0f, 9, true},
        LoopRow{"MinusTwoIsEndless", -2, LoopType::Restart, 16 * 9 + 8, 2.0f, 9, true},
        LoopRow{"ZeroIsOnce", 0, LoopType::Restart, 16, 4.0f, 1, false}),
    [](const auto& info) { return std::string(info.param.what); });

// On the frame that lands exactly on the end of a loop that is not the last, the value is that
// loop's end: a Restart loop shows its end value (not yet the start of the next loop), a Yoyo
// loop where it turned, an Incremental loop where the next one begins.
TEST_F(LoopTest, AFrameLandingOnALoopsEndShowsThatLoopsEnd) {
  struct Row {
    const char* what;
    LoopType type;
    int frames;  // of 1/64 s; 16 are one loop of the linear 0 -> 4 tween
    float atTheEnd;
    float oneFrameLater;  // a sixteenth of a loop into the next one
  };
  const Row rows[] = {{"Restart, first loop", LoopType::Restart, 16, 4.0f, 0.25f},
                      {"Restart, second loop", LoopType::Restart, 32, 4.0f, 0.25f},
                      {"Yoyo, out", LoopType::Yoyo, 16, 4.0f, 3.75f},
                      {"Yoyo, back", LoopType::Yoyo, 32, 0.0f, 0.25f},
                      {"Incremental, first loop", LoopType::Incremental, 16, 4.0f, 4.25f},
                      {"Incremental, second loop", LoopType::Incremental, 32, 8.0f, 8.25f}};
  for (const Row& row : rows) {
    engine::Engine::Reset();
    value = 0.0f;
    TweenHandle tween = TweenValue(4.0f, 0.25f).SetEase(Ease::Linear).SetLoops(3, row.type);
    Frames(row.frames);
    EXPECT_NEAR(value, row.atTheEnd, 1e-5f) << row.what;
    EXPECT_EQ(tween.CompletedLoops(), row.frames / 16) << row.what;
    Frames(1);
    EXPECT_NEAR(value, row.oneFrameLater, 1e-5f) << row.what;
  }
}

// Every kind of tween loops alike: a value, a turn and a path of points, each going from its
// start by 4 units over a quarter second (a turn by 40 degrees, a path in two segments).
TEST_F(LoopTest, EveryKindOfTweenLoopsAlike) {
  struct Kind {
    const char* name;
    std::function<TweenHandle()> make;
    std::function<float()> progress;  // units moved from the start
  };
  Transform* turner = nullptr;  // made again after each reset
  glm::vec3 point(1.0f, 0.0f, 0.0f);
  const Kind kinds[] = {
      {"value", [&] { return TweenValue(5.0f, 0.25f); }, [&] { return value - 1.0f; }},
      {"turn", [&] { return DORotate(*turner, {0.0f, 40.0f, 0.0f}, 0.25f); },
       [&] { return turner->eulerAngles().y / 10.0f; }},
      {"path", [&] { return TweenPath(point, {{2.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, {0.125f, 0.125f}, 0.25f); },
       [&] { return point.x - 1.0f; }},
  };
  struct Row {
    LoopType type;
    int frames;
    float progress;
  };
  const Row rows[] = {{LoopType::Restart, 20, 1.0f},     {LoopType::Restart, 48, 4.0f},
                      {LoopType::Yoyo, 20, 3.0f},        {LoopType::Yoyo, 40, 2.0f},
                      {LoopType::Yoyo, 48, 4.0f},        {LoopType::Incremental, 20, 5.0f},
                      {LoopType::Incremental, 48, 12.0f}};
  for (const Kind& kind : kinds) {
    for (const Row& row : rows) {
      engine::Engine::Reset();
      value = 1.0f;
      turner = &NewTransform("turner");
      point = {1.0f, 0.0f, 0.0f};
      kind.make().SetEase(Ease::Linear).SetLoops(3, row.type);
      Frames(row.frames);
      EXPECT_NEAR(kind.progress(), row.progress, 1e-4f)
          << kind.name << ", loop type " << static_cast<int>(row.type) << ", " << row.frames << " frames";
    }
  }
}

TEST_F(LoopTest, StepCallbacksFireOncePerLoopAndCompleteOnlyAtTheEnd) {
  Journaled(TweenValue(1.0f, 0.25f).SetLoops(3, LoopType::Yoyo));
  Frames(48);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 1);
  // The last loop fires its step as well, so three loops give three steps, not two.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "step"), 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 48);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1);
  EXPECT_EQ(calls.back(), "kill");
}

TEST_F(LoopTest, EndlessTweenNeverCompletes) {
  TweenHandle tween = Journaled(TweenValue(1.0f, 0.25f).SetLoops(-1));
  Frames(16 * 20);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "step"), 20);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 0);
}

TEST_F(LoopTest, LoopsAndDelayAreFixedOnceTheTweenRuns) {
  TweenHandle tween = TweenValue(4.0f, 0.25f).SetEase(Ease::Linear);
  Frames(1);
  // Both calls come after the first update and must have no effect; otherwise the tween would
  // still be running after frame 16.
  tween.SetLoops(5).SetDelay(3.0f);
  Frames(15);
  EXPECT_EQ(value, 4.0f);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(LoopTest, OneLongFrameCrossesSeveralLoops) {
  TweenHandle tween = Journaled(TweenValue(4.0f, 0.25f).SetEase(Ease::Linear).SetLoops(4));
  Frames(1, 0.5625f);  // two and a quarter loops
  EXPECT_NEAR(value, 1.0f, 1e-5f);
  EXPECT_EQ(tween.CompletedLoops(), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "step"), 2);
}

TEST_F(LoopTest, AFrameLongerThanTwiceTheDurationCompletesAOneLoopTweenOnce) {
  struct Row {
    const char* what;
    int framesBefore;  // ordinary frames before the long one
  };
  for (const Row row : {Row{"first frame", 0}, Row{"mid-way", 4}}) {
    // SetUp runs once per test, not once per row, so the world and the journal are cleared here by
    // hand.
    engine::Engine::Reset();
    calls.clear();
    value = 0.0f;
    TweenHandle tween = Journaled(TweenValue(4.0f, 0.25f).SetEase(Ease::Linear));
    Frames(row.framesBefore);
    // 0.515625 s, more than two durations, yet a tween of one loop may report only one step and
    // one completion.
    Frames(1, 2.0f * 0.25f + kFrame);
    EXPECT_EQ(value, 4.0f) << row.what;
    EXPECT_FALSE(tween.IsActive()) << row.what;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1) << row.what;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "step"), 1) << row.what;
    Frames(3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1) << row.what;
  }
}

}  // namespace
