// The frame-time log: a window covers the frame it was opened in and the ones after it, and
// names its longest frame in one line when it closes.
#include "EngineFixture.h"

#include "engine/core/FrameTimeLog.h"
#include "engine/core/Log.h"

#include <chrono>
#include <thread>

namespace {

namespace FrameTimeLog = engine::FrameTimeLog;

// Opens a window in its first Update and holds up the frame `slowFrame` frames later.
class Stall : public engine::Behaviour {
 public:
  explicit Stall(int slowFrame) : slowFrame_(slowFrame) {}
  void Update() override {
    if (frame_ == 0) FrameTimeLog::Watch("stall test", 4);
    if (frame_++ == slowFrame_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

 private:
  int slowFrame_;
  int frame_ = 0;
};

}  // namespace

TEST_F(EngineTest, AWindowNamesItsLongestFrameOnceItCloses) {
  for (int slowFrame : {0, 2}) {
    SCOPED_TRACE(slowFrame);
    engine::Engine::Reset();
    engine::GameObject::Create("Staller")->AddComponent<Stall>(slowFrame);
    engine::LogCapture capture;
    Frames(3);
    EXPECT_TRUE(FrameTimeLog::Closed().empty());  // three of its four frames have passed
    Frames(3);
    ASSERT_EQ(FrameTimeLog::Closed().size(), 1u);
    const FrameTimeLog::Window& w = FrameTimeLog::Closed()[0];
    EXPECT_EQ(w.label, "stall test");
    EXPECT_EQ(w.frames, 4);
    EXPECT_EQ(w.longestFrame, slowFrame);
    EXPECT_GE(w.longestMilliseconds, 20.0);
    EXPECT_EQ(capture.CountContaining("Frame time: stall test: longest frame "), 1u);
    EXPECT_EQ(capture.CountContaining("(frame " + std::to_string(slowFrame) + " of 4)"), 1u);
  }
  engine::Engine::Reset();
  EXPECT_TRUE(FrameTimeLog::Closed().empty());
}
