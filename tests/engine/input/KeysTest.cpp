// The back key: down in the frame that steps after its press arrived, and in no other; an
// engine reset forgets a press.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Keys.h"

#include <gtest/gtest.h>

#include <vector>

using engine::KeyCode;
using engine::Keys;

namespace {

// Notes in every Update whether the back key reads as down.
class BackKeyReader : public engine::Behaviour {
 public:
  explicit BackKeyReader(std::vector<bool>* seen) : seen_(seen) {}
  void Update() override { seen_->push_back(Keys::GetKeyDown(KeyCode::Escape)); }

 private:
  std::vector<bool>* seen_;
};

class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(KeysTest, APressReadsAsDownOnlyInTheFrameSteppedAfterItArrived) {
  std::vector<bool> seen;
  engine::GameObject::Create("Reader")->AddComponent<BackKeyReader>(&seen);
  // Presses arrive (as the window pumps them) before frames 1 and 2; frame 4 gets two.
  const std::vector<int> pressesBefore = {0, 1, 1, 0, 2, 0};
  for (int presses : pressesBefore) {
    for (int i = 0; i < presses; ++i) Keys::Press(KeyCode::Escape);
    engine::Engine::Step(1.0f / 60.0f);
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, true, false}));
  EXPECT_FALSE(Keys::GetKeyDown(KeyCode::Escape));
}

TEST_F(KeysTest, AnEngineResetForgetsAPress) {
  Keys::Press(KeyCode::Escape);
  ASSERT_TRUE(Keys::GetKeyDown(KeyCode::Escape));
  engine::Engine::Reset();  // back to frame 0, the frame of the press
  EXPECT_FALSE(Keys::GetKeyDown(KeyCode::Escape));
}

}  // namespace
