/*
 * Feeds pointer events to a stick and checks the angle, the deflections, the callbacks and where
 * the base, handle and knob end up. The main rule under test is that a drag event takes its
 * direction from the handle's position before that event, but its distance from the new one, so
 * many tests need two moves before a direction shows. Positions sent are screen pixels, while the
 * stick's own are canvas units, twice as large. The floating stick jumps to the finger and goes
 * home on release; the fixed one stays put.
 */
#include "TouchTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::RectTransform;

constexpr glm::vec2 kRest{540, 600};  // canvas units; (270, 300) on screen

// Angles are in degrees, clockwise from straight up, and up itself is reported as 360, not 0.
struct AngleCase {
  const char* name;
  glm::vec2 direction;
  float angle;
};
// googletest finds this by argument lookup and prints the case's name in messages instead of the
// struct's raw bytes.
void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class StickAngle : public StickTest, public ::testing::WithParamInterface<AngleCase> {};

// The first drag event finds the handle still on the base; the second one reads the
// direction of the first movement.
TEST_P(StickAngle, TheSecondDragEventReportsTheDirectionOfTheFirstMovement) {
  JoysticksPanel* stick = BuildStick(false);
  const glm::vec2 centre = Pixels(kRest);
  events.PointerDown(0, centre);
  // For "Right" this event still sees a zero offset; it moves the handle 40 pixels right, and the
  // next event reads that offset as 90 degrees.
  events.PointerMove(0, centre + GetParam().direction * 40.0f);
  events.PointerMove(0, centre + GetParam().direction * 80.0f);
  EXPECT_NEAR(stick->Angle, GetParam().angle, 1e-3f);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Directions, StickAngle,
                         ::testing::Values(AngleCase{"Up", {0, 1}, 360.0f}, AngleCase{"Right", {1, 0}, 90.0f},
                                           AngleCase{"Down", {0, -1}, 180.0f}, AngleCase{"Left", {-1, 0}, 270.0f},
                                           AngleCase{"UpRight", {0.70710678f, 0.70710678f}, 45.0f},
                                           AngleCase{"DownLeft", {-0.70710678f, -0.70710678f}, 225.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StickTest, AZeroDirectionPutsTheKnobStraightAboveTheBase) {
  JoysticksPanel* stick = BuildStick(false);
  const glm::vec2 centre = Pixels(kRest);
  events.PointerDown(0, centre);
  events.PointerMove(0, centre + glm::vec2(40, 0));  // handle still on the base: dir is zero
  EXPECT_FLOAT_EQ(stick->Angle, 360.0f);
  const glm::vec2 knob = stick->barRect->anchoredPosition();
  // The handle moved 80 canvas units right; the knob goes that far, but straight up.
  EXPECT_NEAR(knob.x, kRest.x, 1e-3f);
  // 40 pixels are 80 canvas units, so the knob sits at y = 680. The deflection is that distance
  // over the radius, 80 / 120, the radius being half the 240-unit base.
  EXPECT_NEAR(knob.y, kRest.y + 80.0f, 1e-3f);
  EXPECT_NEAR(stick->Horizontal, 0.0f, 1e-5f);
  EXPECT_NEAR(stick->Vertical, 80.0f / 120.0f, 1e-5f);
}

TEST_F(StickTest, TheKnobLagsOneDragEventBehindTheFinger) {
  JoysticksPanel* stick = BuildStick(false);
  const glm::vec2 centre = Pixels(kRest);
  std::vector<float> angles;
  stick->UpdateAngle = [&](float a) { angles.push_back(a); };
  // Each event reports the offset left by the one before it: nothing yet gives 360, (30, 0) gives
  // 90, (40, 0) gives 90 again although the finger is already above, and (0, 40) gives 360.
  events.PointerDown(0, centre);
  events.PointerMove(0, centre + glm::vec2(30, 0));   // dir zero
  events.PointerMove(0, centre + glm::vec2(40, 0));   // dir: right
  events.PointerMove(0, centre + glm::vec2(0, 40));   // finger above, dir still right
  events.PointerMove(0, centre + glm::vec2(0, 41));   // now the knob turns up
  EXPECT_EQ(angles, (std::vector<float>{360.0f, 90.0f, 90.0f, 360.0f}));
}

TEST_F(StickTest, AFingerFarOutsideTheCircleLeavesTheKnobOnTheCircle) {
  JoysticksPanel* stick = BuildStick(false);
  ASSERT_FLOAT_EQ(stick->radius, 120.0f);
  const glm::vec2 centre = Pixels(kRest);
  events.PointerDown(0, centre);
  // This offset is 250 pixels long, so its direction is (0.6, 0.8). The next one points along
  // (0.8, 0.6); finding 0.6 and 0.8 below shows that the older direction is used, while the 600
  // units of distance are cut to 120.
  events.PointerMove(0, centre + glm::vec2(150, 200));
  events.PointerMove(0, centre + glm::vec2(240, 180));  // 600 canvas units away, direction (0.6, 0.8)
  EXPECT_NEAR(glm::distance(stick->barRect->anchoredPosition(), kRest), 120.0f, 1e-3f);
  // On the circle the two deflections form a vector of length 1, since both are divided by the
  // radius.
  EXPECT_NEAR(stick->Horizontal * stick->Horizontal + stick->Vertical * stick->Vertical, 1.0f, 1e-5f);
  EXPECT_NEAR(stick->Horizontal, 0.6f, 1e-4f);
  EXPECT_NEAR(stick->Vertical, 0.8f, 1e-4f);
}

TEST_F(StickTest, UpdateDragGetsThePointersOwnMovementWhateverTheClamp) {
  JoysticksPanel* stick = BuildStick(false);
  std::vector<glm::vec2> drags;
  stick->UpdateDrag = [&](glm::vec2 d) { drags.push_back(d); };
  const glm::vec2 centre = Pixels(kRest);
  events.PointerDown(0, centre);
  events.PointerMove(0, centre + glm::vec2(20, 0));
  events.PointerMove(0, centre + glm::vec2(520, -30));  // far beyond the circle
  ASSERT_EQ(drags.size(), 2u);
  // These are differences between successive pointer positions, in pixels and not canvas units: 20
  // from the press, then 520 - 20 = 500 across and -30 down.
  EXPECT_EQ(drags[0], glm::vec2(20, 0));
  EXPECT_EQ(drags[1], glm::vec2(500, -30));
}

TEST_F(StickTest, HandlersAreCalledInTheOrderAngleVerticalHorizontalDirDrag) {
  JoysticksPanel* stick = BuildStick(false);
  std::vector<std::string> calls;
  stick->UpdateAngle = [&](float) { calls.push_back("Angle"); };
  stick->UpdateVertical = [&](float) { calls.push_back("Vertical"); };
  stick->UpdateHorizontal = [&](float) { calls.push_back("Horizontal"); };
  stick->UpdateDir = [&](glm::vec2) { calls.push_back("Dir"); };
  stick->UpdateDrag = [&](glm::vec2) { calls.push_back("Drag"); };
  // One callback serves both ends of the drag: true when it begins, false when it ends.
  stick->BeginJoysticks = [&](bool on) { calls.push_back(on ? "Begin" : "End"); };
  const glm::vec2 centre = Pixels(kRest);
  events.PointerDown(0, centre);
  events.PointerMove(0, centre + glm::vec2(30, 0));
  events.PointerUp(0, centre + glm::vec2(30, 0));
  // A single move both begins the drag and sends a full round of updates. The release sends only
  // the two deflections again, before the End; angle, direction and drag stay silent.
  EXPECT_EQ(calls, (std::vector<std::string>{"Begin", "Angle", "Vertical", "Horizontal", "Dir", "Drag", "Vertical",
                                             "Horizontal", "End"}));
}

TEST_F(StickTest, TheDragsEndResetsTheDeflectionsAndSendsZeros) {
  JoysticksPanel* stick = BuildStick(false);
  std::vector<float> horizontal, vertical;
  stick->UpdateHorizontal = [&](float v) { horizontal.push_back(v); };
  stick->UpdateVertical = [&](float v) { vertical.push_back(v); };
  const glm::vec2 centre = Pixels(kRest);
  events.PointerDown(0, centre);
  events.PointerMove(0, centre + glm::vec2(30, 0));
  // The second move is what produces a horizontal deflection, as the first still has a zero
  // direction. The assertion after it makes sure that the zeros seen later come from the release.
  events.PointerMove(0, centre + glm::vec2(40, 10));
  ASSERT_GT(stick->Horizontal, 0.0f);
  const float angle = stick->Angle;
  events.PointerUp(0, centre + glm::vec2(40, 10));
  EXPECT_EQ(stick->Horizontal, 0.0f);
  EXPECT_EQ(stick->Vertical, 0.0f);
  EXPECT_EQ(stick->Angle, angle);  // the angle keeps its last value
  EXPECT_EQ(horizontal.back(), 0.0f);
  EXPECT_EQ(vertical.back(), 0.0f);
  EXPECT_FALSE(stick->isEnter);
}

TEST_F(StickTest, FloatingStickJumpsToTheFingerReportsTouchAndReturnsToRest) {
  JoysticksPanel* stick = BuildStick(true);
  std::vector<bool> touches;
  stick->OnTouchStart = [&](bool on) { touches.push_back(on); };
  const glm::vec2 finger{100, 150};  // screen pixels, far from the rest position
  events.PointerDown(0, finger);
  EXPECT_EQ(touches, (std::vector<bool>{true}));
  // Pixel (100, 150) is canvas point (200, 300). Base, handle and knob have to land there
  // together, or the stick would start out deflected.
  EXPECT_EQ(stick->rectTransform->anchoredPosition(), finger * 2.0f);
  EXPECT_EQ(stick->handlerbarRect->anchoredPosition(), finger * 2.0f);
  EXPECT_EQ(stick->barRect->anchoredPosition(), finger * 2.0f);

  // The drag begins at pixel (130, 150), so the base moves once more, to (260, 300).
  events.PointerMove(0, finger + glm::vec2(30, 0));
  EXPECT_TRUE(stick->isEnter);
  // The base followed the finger to where the drag began.
  EXPECT_EQ(stick->rectTransform->anchoredPosition(), (finger + glm::vec2(30, 0)) * 2.0f);

  events.PointerUp(0, finger + glm::vec2(30, 0));
  EXPECT_EQ(touches, (std::vector<bool>{true, false}));
  EXPECT_FALSE(stick->isEnter);
  EXPECT_EQ(stick->rectTransform->anchoredPosition(), kRest);
  EXPECT_EQ(stick->handlerbarRect->anchoredPosition(), kRest);
  EXPECT_EQ(stick->barRect->anchoredPosition(), kRest);
  // The jumps must not leave their own position in oldPos: after the release it holds the rest
  // position again.
  EXPECT_EQ(stick->oldPos, glm::vec3(kRest, 0.0f));
}

TEST_F(StickTest, ATapOnTheFloatingStickGivesOnlyDownUpAndClick) {
  JoysticksPanel* stick = BuildStick(true);
  std::vector<std::string> calls;
  stick->OnTouchStart = [&](bool on) { calls.push_back(on ? "Down" : "Up"); };
  stick->BeginJoysticks = [&](bool) { calls.push_back("Joystick"); };
  stick->UpdateDrag = [&](glm::vec2) { calls.push_back("Drag"); };
  // OnPointEnter answers the click, not the pointer entering: it runs last, after the up.
  stick->OnPointEnter = [&](engine::PointerEventData&) { calls.push_back("Click"); };
  events.PointerDown(0, {200, 200});
  // The pointer never moves, so no drag begins and neither BeginJoysticks nor UpdateDrag is
  // called.
  events.PointerUp(0, {200, 200});
  EXPECT_EQ(calls, (std::vector<std::string>{"Down", "Up", "Click"}));
}

// A press the system takes away mid-drag ends the touch through OnTouchCancel (the play screen
// ends the aim there without throwing); with no cancel handler it is an ordinary finger up.
TEST_F(StickTest, ACancelledPressGoesToOnTouchCancelAndTheStickReturnsToRest) {
  JoysticksPanel* stick = BuildStick(true);
  std::vector<std::string> calls;
  stick->OnTouchStart = [&](bool on) { calls.push_back(on ? "Down" : "Up"); };
  stick->OnTouchCancel = [&] { calls.push_back("Cancel"); };
  stick->OnPointEnter = [&](engine::PointerEventData&) { calls.push_back("Click"); };
  events.PointerDown(0, {200, 200});
  events.PointerMove(0, {260, 200});
  // The cancel replaces the finger up, so OnTouchStart(false) must not run as well, and no click
  // follows.
  events.PointerCancel(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"Down", "Cancel"}));
  EXPECT_EQ(stick->rectTransform->anchoredPosition(), kRest);
  EXPECT_EQ(stick->Horizontal, 0.0f);

  // With the handler cleared, the same cancel falls back to OnTouchStart(false), still without a
  // click.
  stick->OnTouchCancel = nullptr;
  calls.clear();
  events.PointerDown(0, {200, 200});
  events.PointerCancel(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"Down", "Up"}));
}

TEST_F(StickTest, TheFixedStickSendsNoTouchAndDoesNotJump) {
  JoysticksPanel* stick = BuildStick(false);
  int touches = 0;
  stick->OnTouchStart = [&](bool) { ++touches; };
  // 30 pixels are 60 canvas units, inside the base's half-width of 120, so the press lands on the
  // stick's own graphic. Being off centre, it would show up as a changed position if the base
  // jumped.
  const glm::vec2 offCentre = Pixels(kRest) + glm::vec2(30, 30);
  events.PointerDown(0, offCentre);
  events.PointerUp(0, offCentre);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(stick->rectTransform->anchoredPosition(), kRest);
}

TEST_F(StickTest, WithoutHandlersEveryEventStillMovesOnlyTheStick) {
  // No callback is set, so each one has to be skipped while empty. The second move reads the (40,
  // 0) offset left by the first, which makes Horizontal non-zero.
  JoysticksPanel* stick = BuildStick(true);
  events.PointerDown(0, {200, 200});
  events.PointerMove(0, {240, 200});
  events.PointerMove(0, {300, 260});
  EXPECT_NE(stick->Horizontal, 0.0f);
  events.PointerUp(0, {300, 260});
  EXPECT_EQ(stick->rectTransform->anchoredPosition(), kRest);
  EXPECT_EQ(stick->Horizontal, 0.0f);
}

TEST_F(StickTest, DestroyingTheStickTakesItsDragSubscriptionsBack) {
  JoysticksPanel* stick = BuildStick(true);
  auto* relay = area->GetComponent<Event_OnKinroEvent>();
  ASSERT_NE(relay, nullptr);
  // Shows that the stick had subscribed, so the zero counts below mean it was removed.
  EXPECT_EQ(relay->OnDragEvent.count(), 1);
  // The stick's object is a child of the area, so the relay survives it. The frame that follows
  // lets the destruction take effect before the counts are read.
  engine::Destroy(&stick->gameObject());
  Frame();
  EXPECT_EQ(relay->OnBeginDragEvent.count(), 0);
  EXPECT_EQ(relay->OnDragEvent.count(), 0);
  EXPECT_EQ(relay->OnEndDragEvent.count(), 0);
  // Down, up and click stay subscribed, and a tap on the area after the stick is gone reaches
  // nothing freed.
  EXPECT_EQ(relay->OnPointerDownEvent.count(), 1);
  EXPECT_EQ(relay->OnPointerClickEvent.count(), 1);
  // Sends a down, an up and a click through the handlers that are still listed, which must cope
  // with the stick being gone.
  events.PointerDown(0, {200, 200});
  events.PointerUp(0, {200, 200});
}

}  // namespace
