// The pointer stream: what a source sends reaches the canvas and the listener with its frame;
// a replay closes it to live input; a recorded session played back reaches the same buttons.
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/PointerStream.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::InputCheckpoint;
using engine::InputRecorder;
using engine::InputReplayer;
using engine::PointerAction;
using engine::PointerEvent;
using engine::PointerStream;

namespace {

// A 540 x 960 screen with two buttons: "Left" around (135, 480) and "Right" around (405, 480).
class PointerStreamTest : public ::testing::Test {
 protected:
  // Offsets and sizes are in canvas units, not pixels. The Left button sits at -270 units and is
  // expected at x 135, which is 135 pixels left of the screen centre at 270, so the tests count on
  // the canvas being scaled by 0.5 on this 540-wide screen. A 300 x 200 button then covers 150 x
  // 100 pixels.
  void SetUp() override {
    engine::Engine::Reset();
    engine::Device::SetScreenSize(540, 960);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
    AddButton(canvas, "Left", {-270.0f, 0.0f});
    AddButton(canvas, "Right", {270.0f, 0.0f});
  }
  // The replay test also calls this by hand in mid-test, so it has to leave a state from which
  // SetUp can build the world again. It does not empty clicks.
  void TearDown() override {
    engine::Engine::Reset();
    engine::Device::ResetOverrides();
  }
  void AddButton(engine::GameObject* canvas, const std::string& name, glm::vec2 fromCentre) {
    engine::GameObject* go = engine::GameObject::Create(name, &canvas->transform());
    auto& rt = engine::RequireRectTransform(*go);
    rt.SetSizeDelta({300.0f, 200.0f});
    rt.SetAnchoredPosition(fromCentre);
    go->AddComponent<engine::Image>();
    // The name is captured by value because the parameter refers to a temporary string that is
    // gone once AddButton returns.
    go->AddComponent<engine::Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
  }
  // Press and release go out with no engine step between them, so both carry the same frame.
  // Callers read clicks straight afterwards, which relies on the stream delivering events during
  // the call and not at the next step.
  static void Tap(glm::vec2 at) {
    PointerStream::current().Down(0, at);
    PointerStream::current().Up(0, at);
  }
  static void Frame() { engine::Engine::Step(1.0f / 60.0f); }

  std::vector<std::string> clicks;
};

const glm::vec2 kLeft{135.0f, 480.0f};
const glm::vec2 kRight{405.0f, 480.0f};

TEST_F(PointerStreamTest, LiveInputReachesTheCanvasAndTheListenerWithItsFrame) {
  std::vector<PointerEvent> seen;
  PointerStream::current().SetListener([&](const PointerEvent& e) { seen.push_back(e); });
  Frame();
  Frame();
  Tap(kLeft);
  ASSERT_EQ(clicks, std::vector<std::string>{"Left"});
  ASSERT_EQ(seen.size(), 2u);
  // Two steps ran before the tap, so both events are stamped with frame 2.
  EXPECT_EQ(seen[0], (PointerEvent{2, PointerAction::Down, 0, kLeft, 0}));
  EXPECT_EQ(seen[1], (PointerEvent{2, PointerAction::Up, 0, kLeft, 0}));
}

TEST_F(PointerStreamTest, AClosedStreamDropsLiveInputButPassesReplayedInput) {
  PointerStream& stream = PointerStream::current();
  stream.SetLiveInputClosed(true);
  // The return value tells the source whether its event was taken; a closed stream answers false
  // and the canvas sees nothing.
  EXPECT_FALSE(stream.Down(0, kLeft));
  EXPECT_FALSE(stream.Up(0, kLeft));
  EXPECT_TRUE(clicks.empty());
  stream.Replay({0, PointerAction::Down, 0, kRight, 0});
  stream.Replay({0, PointerAction::Up, 0, kRight, 0});
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
  // The reference obtained before the reset is read after it, so the test relies on the stream
  // object outliving Engine::Reset.
  engine::Engine::Reset();  // reopens the stream
  EXPECT_FALSE(stream.liveInputClosed());
}

// Each live call says whether it was delivered: yes while live input is open, no once closed.
// Action names read back to their action; any other name is refused.
TEST_F(PointerStreamTest, LiveCallsSayWhetherTheyWereDeliveredAndActionNamesReadBack) {
  PointerStream& stream = PointerStream::current();
  for (const bool closed : {false, true}) {
    stream.SetLiveInputClosed(closed);
    EXPECT_EQ(stream.Down(0, kLeft), !closed) << "closed " << closed;
    EXPECT_EQ(stream.Move(0, kLeft), !closed) << "closed " << closed;
    EXPECT_EQ(stream.Up(0, kLeft), !closed) << "closed " << closed;
    EXPECT_EQ(stream.Cancel(1, kLeft), !closed) << "closed " << closed;
  }
  stream.SetLiveInputClosed(false);
  for (PointerAction a : {PointerAction::Down, PointerAction::Move, PointerAction::Up, PointerAction::Cancel}) {
    PointerAction read = a == PointerAction::Down ? PointerAction::Up : PointerAction::Down;
    ASSERT_TRUE(engine::ParsePointerAction(engine::PointerActionName(a), read)) << engine::PointerActionName(a);
    EXPECT_EQ(read, a);
  }
  for (const char* name : {"", "jump", "Down", "downs"}) {
    PointerAction read = PointerAction::Move;
    EXPECT_FALSE(engine::ParsePointerAction(name, read)) << name;
    EXPECT_EQ(read, PointerAction::Move) << name;
  }
}

TEST_F(PointerStreamTest, ARecordedSessionReplaysToTheSameClicksOnTheSameFrames) {
  // Record: taps on frames 1 (left), 3 (right) and 4 (a press on the left released on the right:
  // no click), noting the frame of every click.
  std::vector<std::pair<int, std::string>> recordedClicks;
  // Clearing after copying makes each click count once. This has to run before Frame(), since the
  // step raises the frame count and the click would be noted one frame late.
  auto noteClicks = [&](std::vector<std::pair<int, std::string>>& into) {
    for (const std::string& c : clicks) into.emplace_back(engine::Time::frameCount(), c);
    clicks.clear();
  };
  InputRecorder recorder;
  recorder.Attach(PointerStream::current());
  // The order inside the loop is input, note, step, so the tap at f == 1 is noted as (1, "Left")
  // and the one at f == 3 as (3, "Right").
  for (int f = 0; f < 6; ++f) {
    if (f == 1) Tap(kLeft);
    if (f == 3) Tap(kRight);
    if (f == 4) {
      PointerStream::current().Down(0, kLeft);
      PointerStream::current().Move(0, kRight);
      PointerStream::current().Up(0, kRight);
    }
    noteClicks(recordedClicks);
    Frame();
  }
  // Frames 0 to 5 were stepped, so 6 is one past the last; the replay loop below treats its end
  // frame as an exclusive bound in the same way.
  recorder.Finish(6);
  recorder.Detach();
  ASSERT_EQ(recordedClicks.size(), 2u);

  // Replay into a fresh world: live input meanwhile is ignored.
  const engine::InputRecording recording = recorder.recording();
  // Rebuilding the world by hand restarts the frame count, without which the replayed frame
  // numbers could not equal the recorded ones.
  TearDown();
  SetUp();
  std::vector<std::pair<int, std::string>> replayedClicks;
  InputReplayer replay(recording);
  replay.Attach(PointerStream::current());
  for (int f = 0; f < replay.endFrame(); ++f) {
    Tap(kRight);  // a stray live tap on every frame
    // Feeding takes the place that Tap had while recording, before noting and stepping, so a click
    // falls on the same frame number.
    replay.FeedFrame(f);
    noteClicks(replayedClicks);
    Frame();
  }
  EXPECT_EQ(replayedClicks, recordedClicks);
  // Detaching opens the stream to live input again. The last noteClicks left clicks empty, so this
  // tap has to be the single entry.
  replay.Detach();
  Tap(kRight);
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
}

TEST(InputReplayerTest, CheckpointsMatchOnlyAtTheRecordedFrameWithTheRecordedDigest) {
  engine::InputRecording r;
  r.checkpoints = {{100, "aa", "level 1 won"}, {250, "bb", "level 2 won"}};
  r.endFrame = 300;
  struct Row {
    const char* what;
    InputCheckpoint reached;
    bool diverges;
  };
  const std::vector<Row> rows = {
      {"same frame and digest", {100, "aa", "level 1 won"}, false},
      {"a frame later", {101, "aa", "level 1 won"}, true},
      {"another digest", {100, "ab", "level 1 won"}, true},
      {"lost instead of won", {100, "aa", "level 1 lost"}, true},
  };
  for (const Row& row : rows) {
    InputReplayer replay(r);
    EXPECT_EQ(replay.Check(row.reached).has_value(), row.diverges) << row.what;
  }
  InputReplayer replay(r);
  EXPECT_FALSE(replay.CheckMissed(100).has_value());
  EXPECT_TRUE(replay.CheckMissed(101).has_value()) << "frame 100 passed without its checkpoint";
  EXPECT_FALSE(replay.Check({100, "aa", "level 1 won"}));
  EXPECT_FALSE(replay.Check({250, "bb", "level 2 won"}));
  const auto extra = replay.Check({280, "cc", "level 3 won"});
  ASSERT_TRUE(extra.has_value()) << "a checkpoint the recording never reached";
  EXPECT_EQ(extra->reached->label, "level 3 won");
  // Past its last checkpoint the recording expects only its end, and nothing is missed any more.
  EXPECT_EQ(extra->expected.label, "end of the recording");
  EXPECT_EQ(extra->expected.frame, 300);
  EXPECT_EQ(replay.checkpointsLeft(), 0u);
  EXPECT_FALSE(replay.CheckMissed(301).has_value());
  EXPECT_TRUE(replay.Check({290, "dd", "level 4 won"}).has_value());
}

// Only frames stepped with another time than the recording's step are kept, with their time.
TEST(InputRecorderTest, OnlyFrameTimesOtherThanTheStepAreKept) {
  InputRecorder recorder;
  const float step = recorder.recording().step;
  const std::vector<std::pair<int, float>> stepped = {{0, step}, {1, 0.02f}, {2, step}, {3, 0.0f}, {4, step}};
  for (const auto& [frame, seconds] : stepped) recorder.NoteFrameTime(frame, seconds);
  EXPECT_EQ(recorder.recording().frameTimes, (std::vector<std::pair<int, float>>{{1, 0.02f}, {3, 0.0f}}));
  for (const auto& [frame, seconds] : stepped) EXPECT_EQ(recorder.recording().FrameTime(frame), seconds) << frame;
}

// What a recorder or a replayer did to a stream ends when it lets go of it, in each of the
// three ways it can: Detach, attaching to another stream, being destroyed.
enum class LetGo { Detach, AttachElsewhere, Destroy };
const std::pair<LetGo, const char*> kWaysToLetGo[] = {
    {LetGo::Detach, "detached"}, {LetGo::AttachElsewhere, "attached elsewhere"}, {LetGo::Destroy, "destroyed"}};

template <class Attached>
void LetGoOf(std::unique_ptr<Attached>& attached, LetGo how, PointerStream& elsewhere) {
  switch (how) {
    case LetGo::Detach: attached->Detach(); break;
    case LetGo::AttachElsewhere: attached->Attach(elsewhere); break;
    case LetGo::Destroy: attached.reset(); break;
  }
}

TEST_F(PointerStreamTest, ARecorderThatLetsGoOfAStreamRecordsNothingMoreFromIt) {
  for (const auto& [how, what] : kWaysToLetGo) {
    if (how == LetGo::Destroy) continue;  // nothing is left to look at
    SCOPED_TRACE(what);
    PointerStream first, second;
    auto recorder = std::make_unique<InputRecorder>();
    recorder->Attach(first);
    first.Down(0, kLeft);
    LetGoOf(recorder, how, second);
    first.Up(0, kLeft);
    second.Down(1, kRight);
    std::vector<PointerEvent> expected = {{0, PointerAction::Down, 0, kLeft, 0}};
    if (how == LetGo::AttachElsewhere) expected.push_back({0, PointerAction::Down, 1, kRight, 0});
    EXPECT_EQ(recorder->recording().events, expected);
  }
}

TEST_F(PointerStreamTest, AReplayerThatLetsGoOfAStreamReopensIt) {
  for (const auto& [how, what] : kWaysToLetGo) {
    SCOPED_TRACE(what);
    PointerStream first, second;
    auto replay = std::make_unique<InputReplayer>(engine::InputRecording{});
    replay->Attach(first);
    ASSERT_TRUE(first.liveInputClosed());
    LetGoOf(replay, how, second);
    EXPECT_FALSE(first.liveInputClosed());
    EXPECT_TRUE(first.Down(0, kLeft));
    EXPECT_EQ(second.liveInputClosed(), how == LetGo::AttachElsewhere);
  }
}

// Fed past its last frame, a replay sends nothing more: not even an event that the recording
// held once and dropped before it was handed over (its bytes are still in the vector's spare
// room, where reading one element too far would find it).
TEST_F(PointerStreamTest, AReplayFedPastItsLastFrameSendsOnlyTheRecordedEvents) {
  engine::InputRecording r;
  r.events = {{1, PointerAction::Down, 0, kLeft, 0}, {1, PointerAction::Up, 0, kLeft, 0}};
  r.events.reserve(8);
  r.events.push_back({2, PointerAction::Down, 0, kRight, 0});
  r.events.push_back({2, PointerAction::Up, 0, kRight, 0});
  r.events.resize(2);
  r.endFrame = 3;
  const std::vector<PointerEvent> recorded = r.events;
  std::vector<PointerEvent> sent;
  PointerStream::current().SetListener([&](const PointerEvent& e) { sent.push_back(e); });
  InputReplayer replay(std::move(r));
  replay.Attach(PointerStream::current());
  for (int f = 0; f < 10; ++f) {
    replay.FeedFrame(f);
    Frame();
  }
  EXPECT_EQ(sent, recorded);
  EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
}

// A session recorded from live input (moves and cancels included) is what its file keeps:
// written out and read back it compares equal, event for event.
TEST_F(PointerStreamTest, ALiveRecordingReadsBackFromItsTextUnchanged) {
  InputRecorder recorder;
  recorder.Attach(PointerStream::current());
  PointerStream& stream = PointerStream::current();
  stream.Down(-1, kLeft, 1);
  stream.Move(-1, kRight);
  stream.Up(-1, kRight);
  Frame();
  stream.Down(0, kLeft);
  stream.Move(0, kLeft + glm::vec2(3.5f, 0.0f));
  stream.Cancel(0, kLeft);
  Frame();
  recorder.Finish(2);
  recorder.Detach();
  std::string error;
  const auto back = engine::ParseInputRecording(engine::FormatInputRecording(recorder.recording()), "t", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->events, recorder.recording().events);
  ASSERT_EQ(back->events.size(), 6u);
  EXPECT_EQ(back->events[5].action, PointerAction::Cancel);
}

}  // namespace
