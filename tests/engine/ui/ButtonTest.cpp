/*
 * Checks that a button turns pointer events into clicks, and how the event type behind those
 * clicks treats its listeners. The fixture builds a canvas, a panel and a button, in that order
 * because each is the parent of the next, and counts clicks with a listener. Tap sends a press and
 * a release through the event system, so the button tests go through hit testing instead of
 * calling the button directly. The UIEvent tests need no scene and use an event on its own.
 */
#include "UITestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIEvent.h"

using engine::Button;
using engine::EventSystem;
using engine::GameObject;
using ::testing::ElementsAre;

namespace {

class ButtonTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
    // The panel lies between canvas and button so that tests can block the button through a
    // parent.
    panel = MakeElement("Panel", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600}});
    GameObject* go = MakeImage("Start", panel, {0, 0}, {300, 120});
    button = go->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  // The parameter hides the `button` member; here it is the number of the mouse button, with 0 for
  // the left one or a finger.
  void Tap(glm::vec2 at, int button = 0) {
    EventSystem::current().PointerDown(0, at, button);
    EventSystem::current().PointerUp(0, at);
  }

  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, AClickInvokesItsListeners) {
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  // The button is 300 wide around the centre and so ends at 150; this point is still on the panel.
  Tap(Screen({200, 0}));  // beside the button
  EXPECT_EQ(clicks, 1);
}

struct BlockedCase {
  const char* name;
  // A plain function pointer, which works because the lambdas in the table capture nothing.
  void (*block)(Button& button, GameObject& panel);
};
void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }

class BlockedButton : public ButtonTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedButton, DoesNotInvoke) {
  GetParam().block(*button, *panel);
  Tap(Screen({0, 0}));
  // Press is a second way in besides the pointer, and must respect the same blocks.
  button->Press();
  EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, BlockedButton,
    ::testing::Values(BlockedCase{"NotInteractable", [](Button& b, GameObject&) { b.interactable = false; }},
                      BlockedCase{"GroupNotInteractable",
                                  [](Button&, GameObject& p) { p.AddComponent<engine::CanvasGroup>()->interactable = false; }},
                      BlockedCase{"Disabled", [](Button& b, GameObject&) { b.SetEnabled(false); }},
                      BlockedCase{"PanelInactive", [](Button&, GameObject& p) { p.SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, OnlyTheLeftButtonOrAFingerClicks) {
  Tap(Screen({0, 0}), 1);
  EXPECT_EQ(clicks, 0);
  Tap(Screen({0, 0}), 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ATintShowsPressedAndDisabledStates) {
  auto* image = button->GetComponent<engine::Image>();
  Frames(1);
  EXPECT_EQ(image->tintColor(), button->colors.normalColor);
  EventSystem::current().PointerDown(0, Screen({0, 0}));
  // No frame is stepped after a pointer event, so the tint has to change at once; the change to
  // the group further down is given one frame to show.
  EXPECT_EQ(image->tintColor(), button->colors.pressedColor);
  EventSystem::current().PointerUp(0, Screen({0, 0}));
  EXPECT_EQ(image->tintColor(), button->colors.normalColor);  // the finger left
  panel->AddComponent<engine::CanvasGroup>()->interactable = false;
  Frames(1);
  EXPECT_EQ(image->tintColor(), button->colors.disabledColor);
  // The tint is multiplied in only for drawing, and the image's own colour stays a separate
  // factor.
  EXPECT_EQ(image->drawColor(), image->color * button->colors.disabledColor);
}

TEST(UIEventTest, RemoveAllListenersKeepsTheOnesBoundInSceneData) {
  engine::UIEvent<> event;
  std::vector<std::string> calls;
  event.AddListener([&] { calls.push_back("runtime1"); });
  event.AddPersistentListener([&] { calls.push_back("scene"); });
  const auto second = event.AddListener([&] { calls.push_back("runtime2"); });
  event.Invoke();
  // The persistent listener runs first although it was added second; the runtime ones keep their
  // order among themselves.
  EXPECT_THAT(calls, ElementsAre("scene", "runtime1", "runtime2"));

  calls.clear();
  EXPECT_TRUE(event.RemoveListener(second));
  // A handle removes its listener once; using it again reports false.
  EXPECT_FALSE(event.RemoveListener(second));
  event.Invoke();
  EXPECT_THAT(calls, ElementsAre("scene", "runtime1"));

  calls.clear();
  event.RemoveAllListeners();
  event.Invoke();
  EXPECT_THAT(calls, ElementsAre("scene"));
}

TEST(UIEventTest, AListenerThatReplacesTheListenersAffectsOnlyTheNextInvoke) {
  // The roster entry's handler rebuilds the entry, which clears and re-adds its own button's
  // handlers while the click is being delivered.
  engine::UIEvent<> event;
  std::vector<std::string> calls;
  std::function<void()> rebuild = [&] {
    calls.push_back("old");
    // Removes the handler that is running, which still uses its captures on the next line, so
    // Invoke has to keep it alive until it returns.
    event.RemoveAllListeners();
    event.AddListener([&] { calls.push_back("new"); });
  };
  event.AddListener(rebuild);
  event.AddListener([&] { calls.push_back("old2"); });
  event.Invoke();
  // The running Invoke works through the listeners it began with: "old2" is still called though
  // removed, and "new" has to wait.
  EXPECT_THAT(calls, ElementsAre("old", "old2"));
  calls.clear();
  event.Invoke();
  EXPECT_THAT(calls, ElementsAre("new"));
}

}  // namespace
