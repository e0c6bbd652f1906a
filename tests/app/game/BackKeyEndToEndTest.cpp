// The back key through the real event path: SDL key events (Android's AC Back, and Escape on
// desktop) pushed into the off-screen window's queue while the game scene runs in the desktop
// frame loop. Every step waits for what a person would wait for (a panel opening), then
// presses back and checks what is on screen.
#include "GameSceneStart.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RunLoop.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/MainPageUI.h"
#include "ui/panels/ToastUI.h"
#include "ui/panels/UI.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

GameManager& Manager() { return *GameSet::instance().gameManager; }
bool Shown(const UI* panel) { return panel && panel->gameObject().activeSelf(); }
bool Settled(const UI* panel) { return Shown(panel) && panel->allUI && panel->allUI->localScale().x == 1.0f; }
int Toasts() {
  int n = 0;
  engine::Transform& top = *Manager().TopUINode;
  for (int i = 0; i < top.childCount(); ++i) n += top.GetChild(i)->GetComponent<ToastUI>() != nullptr;
  return n;
}

TEST(BackKeyEndToEndTest, BackClosesPanelsHoldsALevelUnderSettingsAndAsksBeforeLeaving) {
  const GameSceneStart start = StartGameScene("back_key_e2e", false);
  ASSERT_TRUE(start.loaded);
  const auto& data = start.data;

  // Each step: wait until `ready`, then `act`; the next step's `ready` checks the outcome.
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  float heldAt = 0.0f;
  const std::vector<Step> steps = {
      {"the main page is up", [] { return engine::Time::frameCount() > 30 && Settled(Manager().mainPageUI.get()); },
       [] { static_cast<MainPageUI&>(*Manager().mainPageUI).OpenSettingClick(); }},
      {"settings over the main page", [] { return Settled(Manager().settingUI.get()); }, [] { PushKey(SDLK_AC_BACK); }},
      {"back closed the settings", [] { return !Shown(Manager().settingUI.get()) && Shown(Manager().mainPageUI.get()); },
       [] { static_cast<MainPageUI&>(*Manager().mainPageUI).StartGameClick(); }},
      {"a level in play", [] { return Settled(Manager().gameUI.get()) && engine::Time::time() > 3.0f; },
       [&] {
         heldAt = engine::Time::time();
         PushKey(SDLK_ESCAPE);
       }},
      {"back opened the settings over the held level",
       [&] {
         // The panel took 0.3 s of frames to settle; the level's time moved only by the frame
         // the key was pushed in and the one that took it.
         return Settled(Manager().settingUI.get()) && engine::Time::timeScale() == 0.0f &&
                engine::Time::time() - heldAt < 0.04f &&
                Shown(Manager().gameUI.get());
       },
       [] { PushKey(SDLK_AC_BACK); }},
      {"back closed the settings and the level goes on",
       [&] {
         return !Shown(Manager().settingUI.get()) && engine::Time::timeScale() == 1.0f && engine::Time::time() > heldAt + 0.5f;
       },
       [] { Manager().gameOverUI->ShowUI(false); }},
      {"the lost level's panel", [] { return Settled(Manager().gameOverUI.get()); }, [] { PushKey(SDLK_AC_BACK); }},
      {"back continued to the main page, same level",
       [] { return Settled(Manager().mainPageUI.get()) && !Shown(Manager().gameOverUI.get()) && GameSet::instance().userData.Level == 0; },
       [] { PushKey(SDLK_AC_BACK); }},
      {"back on the main page asks first", [] { return Toasts() == 1 && !engine::Application::quitRequested(); },
       [] { PushKey(SDLK_AC_BACK); }},
  };
  std::size_t next = 0;
  int waited = 0;
  engine::RunOptions run;
  run.headless = true;
  run.offscreenWindow = true;
  run.fixedStep = true;
  run.frames = 60 * 60;
  engine::RunReport report;
  engine::RunLoop(
      run,
      [&] {
        if (next >= steps.size()) return;
        if (!steps[next].ready()) {
          if (++waited > 60 * 10) {
            const UI* settings = Manager().settingUI.get();
            ADD_FAILURE() << "never reached: " << steps[next].what << " (settings "
                          << (Shown(settings) ? "shown" : "hidden") << " at scale "
                          << (settings && settings->allUI ? settings->allUI->localScale().x : -1.0f) << ", time scale "
                          << engine::Time::timeScale() << ", game panel " << Shown(Manager().gameUI.get()) << ", "
                          << engine::Time::time() - heldAt << " s since the press)";
            next = steps.size();
            engine::Application::Quit();
          }
          return;
        }
        waited = 0;
        steps[next++].act();
      },
      &report);

  EXPECT_EQ(next, steps.size());
  // The second press within two seconds left the game: the loop ended long before its frames.
  EXPECT_LT(report.framesRun, run.frames);
  EXPECT_FALSE(engine::Application::quitRequested()) << "the loop took the request";
  engine::Engine::Reset();
  std::filesystem::remove_all(data);
}

}  // namespace
