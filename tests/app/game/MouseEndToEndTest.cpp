// One level played end to end the way a person plays it with a mouse: the game scene runs in
// the desktop frame loop with an off-screen window, and the bot's hand is real SDL mouse
// events pushed into that window, which the loop polls and turns into pointer input. The level
// starts from the start button and ends on the game-over panel.
#include "GameSceneStart.h"
#include "LevelWatcher.h"
#include "WindowMouse.h"
#include "bot/AutoplayBot.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/PointerStream.h"
#include "engine/render/RunLoop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

TEST(MouseEndToEndTest, OneLevelFromTheStartButtonToTheGameOverPanelThroughTheWindow) {
  const GameSceneStart start = StartGameScene("mouse_e2e", false);
  ASSERT_TRUE(start.loaded);
  const auto& data = start.data;

  int fromWindow = 0;
  engine::PointerStream::current().SetListener([&](const engine::PointerEvent& e) {
    if (e.pointerId == -1) ++fromWindow;
  });
  bool pressed = false;
  int pushed = 0;
  AutoplayBot bot(BotFinger([&](engine::PointerAction a, glm::vec2 at) { pushed += PushMouse(a, at, pressed) ? 1 : 0; }), 1);
  LevelWatcher watcher;
  std::optional<LevelResult> result;

  engine::RunOptions run;
  run.headless = true;
  run.offscreenWindow = true;  // no pixels, but the window that takes the mouse events
  run.fixedStep = true;
  run.frames = 60 * 60 * 5;
  engine::RunReport report;
  engine::RunLoop(
      run,
      [&] {
        if (result) return;
        result = watcher.Poll();
        if (result) {
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
          return;
        }
        bot.Act();
      },
      &report);

  ASSERT_TRUE(result.has_value()) << "no level ended in " << report.framesRun << " frames";
  EXPECT_TRUE(result->won) << result->Line();
  EXPECT_EQ(result->level, 1);
  EXPECT_GE(result->captures, 1) << result->Line();
  EXPECT_GE(result->throws, 1) << result->Line();
  EXPECT_GT(pushed, 0);
  EXPECT_EQ(fromWindow, pushed) << "every mouse event pushed came through the window into the pointer stream";
  engine::Engine::Reset();
  std::filesystem::remove_all(data);
}

}  // namespace
