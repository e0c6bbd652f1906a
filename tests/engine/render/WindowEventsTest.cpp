// What the window makes of SDL's events, pushed into SDL's real queue and pumped the way the
// frame loop pumps them: touch (the first finger only, SDL's synthesised duplicates dropped)
// and the application's lifecycle (background and foreground, minimised, focus), with the
// press a background cancels.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/input/PointerStream.h"
#include "engine/render/Window.h"
#include "RenderTestSupport.h"
#include "tests/engine/ui/UITestSupport.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The finger events carry positions as fractions of the window, with y growing downwards. The
// default touch id only has to differ from SDL_MOUSE_TOUCHID, so that an event built without a
// device counts as a real touch.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL keeps motion and button data in different members of the event union, so the fields must be
// written through the member that belongs to the type. Positions are whole pixels from the top
// left, unlike the fractions in Finger. Passing SDL_TOUCH_MOUSEID as `which` makes the event look
// like one SDL derived from a finger.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Minimising, hiding and focus share the one type SDL_WINDOWEVENT and differ only in this inner
// code, while the phone's lifecycle events built by AppEvent are types of their own.
SDL_Event WindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Keeps the pause callbacks in order, so a test can see a repeated or missing notification that
// reading the final state would hide.
struct PauseEar : engine::Behaviour {
  std::vector<bool> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

class WindowEventsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    engine::WindowOptions options;
    options.headless = true;
    ASSERT_TRUE(window_.Open(options)) << window_.error();
    PinGraphicsLibraries();  // the GL driver's own leaks then carry its names (SanitizerDefaults.cpp)
    engine::PointerStream::current().SetListener([this](const engine::PointerEvent& e) {
      // One event becomes one line, such as "down 0 270 720": action, pointer id, x, y. Rounding
      // to whole pixels keeps float error out of the comparisons, as 0.6f * 540 need not be
      // exactly 324.
      char line[96];
      // The temporary string lives until the whole snprintf call is done, so its c_str() stays
      // valid while the line is formatted.
      std::snprintf(line, sizeof line, "%s %d %.0f %.0f", std::string(engine::PointerActionName(e.action)).c_str(),
                    e.pointerId, e.position.x, e.position.y);
      seen_.push_back(line);
    });
  }
  void TearDown() override {
    window_.Close();
    // The pause state belongs to the application, not to this fixture. The press test ends with
    // focus still lost, so without this the next test could start paused.
    engine::Application::SetPaused(false);
    UITest::TearDown();
  }
  // Pushes the events into SDL's queue, then lets the window take them as the loop does.
  void Deliver(const std::vector<SDL_Event>& events) {
    // SDL_PushEvent takes a non-const pointer, hence the copy. It returns 1 only when the event
    // was queued; 0 means an event filter dropped it. A failed assertion leaves this function
    // before the pump.
    for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    window_.PumpEvents(engine::EventSystem::current());
  }
  // Hands over the lines and leaves the list empty, so each check covers only what came since the
  // previous call.
  std::vector<std::string> TakeSeen() { return std::exchange(seen_, {}); }

  engine::Window window_;
  std::vector<std::string> seen_;
};

TEST_F(WindowEventsTest, TouchIsTheFirstFingerAloneScaledToTheDrawableWithoutSDLsDuplicates) {
  // Every expected position below is worked out for this size. A finger at (0.5, 0.25) gives x =
  // 0.5 * 540 = 270 and, with y turned upwards, (1 - 0.25) * 960 = 720.
  ASSERT_EQ(window_.drawableSize(), glm::ivec2(540, 960));
  struct Row {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> pointer;
  };
  // Fingers are reported as pointer 0 whatever id SDL gave them, and the mouse as -1. Mouse
  // positions are flipped too: y 160 becomes 960 - 160 = 800. In the third row finger 2 stays
  // silent even after finger 1 has lifted, and only finger 3, which goes down with no other finger
  // on the screen, is followed.
  const std::vector<Row> rows = {
      {"a tap and a drag, normalised to the drawable (y up)",
       {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), Finger(SDL_FINGERMOTION, 1, 0.6f, 0.25f),
        Finger(SDL_FINGERUP, 1, 0.6f, 0.5f)},
       {"down 0 270 720", "move 0 324 720", "up 0 324 480"}},
      {"a second finger neither steals the drag nor ends the press",
       {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
        Finger(SDL_FINGERMOTION, 2, 0.2f, 0.1f), Finger(SDL_FINGERUP, 2, 0.2f, 0.1f),
        Finger(SDL_FINGERMOTION, 1, 0.5f, 0.75f), Finger(SDL_FINGERUP, 1, 0.5f, 0.75f)},
       {"down 0 270 480", "move 0 270 240", "up 0 270 240"}},
      {"the finger still down after the first one lifted stays ignored; the next one leads",
       {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
        Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f),
        Finger(SDL_FINGERUP, 2, 0.2f, 0.2f), Finger(SDL_FINGERDOWN, 3, 0.0f, 1.0f), Finger(SDL_FINGERUP, 3, 0.0f, 1.0f)},
       {"down 0 270 480", "up 0 270 480", "down 0 0 0", "up 0 0 0"}},
      {"mouse events SDL made from a finger are dropped, the finger's own are kept",
       {Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID),
        Mouse(SDL_MOUSEMOTION, 280, 480, SDL_TOUCH_MOUSEID), Mouse(SDL_MOUSEBUTTONUP, 280, 480, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERUP, 4, 0.5f, 0.5f)},
       {"down 0 270 480", "up 0 270 480"}},
      {"finger events SDL made from the mouse are dropped, the mouse's own are kept",
       {Mouse(SDL_MOUSEBUTTONDOWN, 100, 160), Finger(SDL_FINGERDOWN, 0, 0.2f, 0.2f, SDL_MOUSE_TOUCHID),
        Finger(SDL_FINGERUP, 0, 0.2f, 0.2f, SDL_MOUSE_TOUCHID), Mouse(SDL_MOUSEBUTTONUP, 100, 160)},
       {"down -1 100 800", "up -1 100 800"}},
      {"a lift or a move of a finger never seen down is nothing",
       {Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f), Finger(SDL_FINGERUP, 9, 0.5f, 0.5f)},
       {}},
      {"positions past the edges are held at the edges",
       {Finger(SDL_FINGERDOWN, 5, -0.1f, 1.2f), Finger(SDL_FINGERUP, 5, 1.5f, -0.5f)},
       {"down 0 0 0", "up 0 540 960"}},
  };
  // All rows run on the same open window, so each must lift what it puts down. A finger left down
  // would make the first finger of the next row count as a second one and be ignored.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Deliver(row.events);
    EXPECT_EQ(TakeSeen(), row.pointer);
  }
}

TEST_F(WindowEventsTest, EveryBackgroundReasonPausesUntilAllAreUndone) {
  auto* ear = engine::GameObject::Create("Ear")->AddComponent<PauseEar>();
  engine::AudioSystem::UseSilentBackend();
  struct Step {
    SDL_Event event;
    bool paused;
  };
  // The last row holds two reasons at once: RESTORED undoes only the minimising, so the pause
  // stays until FOCUS_GAINED undoes the other. In the phone row WILLENTERFOREGROUND is not enough
  // either; the pause ends at DIDENTERFOREGROUND.
  const std::vector<std::pair<const char*, std::vector<Step>>> rows = {
      {"a phone goes to the background and comes back",
       {{AppEvent(SDL_APP_WILLENTERBACKGROUND), true}, {AppEvent(SDL_APP_DIDENTERBACKGROUND), true},
        {AppEvent(SDL_APP_WILLENTERFOREGROUND), true}, {AppEvent(SDL_APP_DIDENTERFOREGROUND), false}}},
      {"the window is minimised and restored",
       {{WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true}, {WindowEvent(SDL_WINDOWEVENT_RESTORED), false}}},
      {"the window is hidden (unmapped) and shown again",
       {{WindowEvent(SDL_WINDOWEVENT_HIDDEN), true}, {WindowEvent(SDL_WINDOWEVENT_SHOWN), false}}},
      {"the window loses focus and gets it back",
       {{WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true}, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false}}},
      {"minimised and unfocused: restoring alone is not enough",
       {{WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true}, {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), true}, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false}}},
  };
  for (const auto& [what, steps] : rows) {
    SCOPED_TRACE(what);
    ear->heard.clear();
    for (const Step& step : steps) {
      // One event per pump, so the state is checked after each step and not only at the end of the
      // row.
      Deliver({step.event});
      EXPECT_EQ(engine::Application::isPaused(), step.paused);
      EXPECT_EQ(engine::AudioSystem::Backend().paused(), step.paused);  // every voice is held
    }
    // The phone row has three steps that expect a pause, yet the component must hear true once and
    // then false once.
    EXPECT_EQ(ear->heard, (std::vector<bool>{true, false}));  // each change once
  }
}

TEST_F(WindowEventsTest, GoingToTheBackgroundCancelsThePressWithoutAClick) {
  engine::GameObject* canvas = MakeCanvas();
  std::vector<std::string> journal;
  engine::GameObject* button = MakeImage("Button", canvas, {0, 0}, {400, 400});
  auto* ear = button->AddComponent<PointerJournal>(&journal);

  // All three events go through a single pump, so the cancel has to happen at its place in the
  // queue, between the press and the lift. Cancelling after the pump would let the lift through as
  // a click.
  Deliver({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), AppEvent(SDL_APP_WILLENTERBACKGROUND),
           Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});  // the system's lift, after the press was taken
  EXPECT_EQ(TakeSeen(), (std::vector<std::string>{"down 0 270 480", "cancel 0 270 480"}));
  // The button still gets Up and Exit, so it can drop its pressed look, but no Click.
  EXPECT_THAT(journal, ::testing::ElementsAre("Button.Enter", "Button.Down", "Button.Up", "Button.Exit"));
  EXPECT_TRUE(ear->last.canceled);

  // Back in the foreground a tap is an ordinary tap again.
  journal.clear();
  // The foreground event comes first in the queue, so the pause is over before the new finger goes
  // down.
  Deliver({AppEvent(SDL_APP_DIDENTERFOREGROUND), Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f),
           Finger(SDL_FINGERUP, 2, 0.5f, 0.5f)});
  EXPECT_THAT(journal, ::testing::Contains("Button.Click"));
  EXPECT_FALSE(ear->last.canceled);

  // A mouse button held while the window loses focus is cancelled as well; its release is nothing.
  journal.clear();
  // Throws away the lines of the tap above, which would otherwise come before the mouse's in the
  // next comparison.
  TakeSeen();
  Deliver({Mouse(SDL_MOUSEBUTTONDOWN, 270, 480), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
           Mouse(SDL_MOUSEBUTTONUP, 270, 480)});
  EXPECT_EQ(TakeSeen(), (std::vector<std::string>{"down -1 270 480", "cancel -1 270 480"}));
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("Button.Click")));
}

}  // namespace
