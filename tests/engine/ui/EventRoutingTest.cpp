#include "UITestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Input.h"

#include <functional>

using engine::EventSystem;
using engine::GameObject;
using ::testing::ElementsAre;

namespace {

// A full-screen back panel and a 200 x 200 front panel in the middle, both with journals.
class EventRoutingTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
    back = MakeImage("Back", canvas, {0, 0}, {1080, 1920});
    back->AddComponent<PointerJournal>(&journal);
    front = MakeImage("Front", canvas, {0, 0}, {200, 200});
    front->AddComponent<PointerJournal>(&journal);
  }

  void Tap(glm::vec2 at, int id = 0) {
    events.PointerDown(id, at);
    events.PointerUp(id, at);
  }

  EventSystem& events = EventSystem::current();
  std::vector<std::string> journal;
  GameObject* canvas = nullptr;
  GameObject* back = nullptr;
  GameObject* front = nullptr;
};

TEST_F(EventRoutingTest, TheTopmostTargetGetsThePressAndTheClick) {
  Tap(Screen({0, 0}));
  EXPECT_THAT(journal, ElementsAre("Front.Enter", "Front.Down", "Front.Up", "Front.Click", "Front.Exit"));

  journal.clear();
  Tap(Screen({300, 0}));  // outside the front panel
  EXPECT_THAT(journal, ElementsAre("Back.Enter", "Back.Down", "Back.Up", "Back.Click", "Back.Exit"));
}

TEST_F(EventRoutingTest, ALaterSiblingIsDrawnAndHitAboveAnEarlierOne) {
  GameObject* cover = MakeImage("Cover", canvas, {50, 0}, {200, 200});  // overlaps the right half of Front
  cover->AddComponent<PointerJournal>(&journal);
  EXPECT_EQ(events.RaycastTopmost(Screen({80, 0})), cover);
  EXPECT_EQ(events.RaycastTopmost(Screen({-80, 0})), front);
  // Moving the cover first in its parent puts it below everything else.
  cover->transform().SetAsFirstSibling();
  EXPECT_EQ(events.RaycastTopmost(Screen({80, 0})), front);
}

struct SkipCase {
  const char* name;
  void (*hide)(GameObject& front);
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SkippedTargets : public EventRoutingTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkippedTargets, ThePressFallsThroughToTheElementBelow) {
  GetParam().hide(*front);
  Tap(Screen({0, 0}));
  EXPECT_THAT(journal, ElementsAre("Back.Enter", "Back.Down", "Back.Up", "Back.Click", "Back.Exit"));
}

INSTANTIATE_TEST_SUITE_P(
    Routing, SkippedTargets,
    ::testing::Values(
        SkipCase{"NotARaycastTarget", [](GameObject& g) { g.GetComponent<engine::Image>()->raycastTarget = false; }},
        SkipCase{"GraphicDisabled", [](GameObject& g) { g.GetComponent<engine::Image>()->SetEnabled(false); }},
        SkipCase{"ObjectInactive", [](GameObject& g) { g.SetActive(false); }},
        SkipCase{"GroupDoesNotBlock",
                 [](GameObject& g) { g.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; }},
        SkipCase{"ScaledToNothing", [](GameObject& g) { g.transform().SetLocalScale(glm::vec3(0.0f)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventRoutingTest, AGroupThatDoesNotBlockLetsThePointerThroughItsWholeSubtree) {
  // The group sits on a parent; the image is a grandchild. A nested group that ignores its
  // parents restores blocking below it.
  GameObject* panel = MakeElement("Panel", canvas, {});
  panel->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  GameObject* inner = MakeElement("Inner", panel, {});
  GameObject* icon = MakeImage("Icon", inner, {0, 0}, {100, 100});
  icon->AddComponent<PointerJournal>(&journal);
  EXPECT_EQ(events.RaycastTopmost(Screen({0, 0})), front);

  auto* reset = inner->AddComponent<engine::CanvasGroup>();
  reset->ignoreParentGroups = true;
  EXPECT_EQ(events.RaycastTopmost(Screen({0, 0})), icon);
}

// Only an enabled group that is not being destroyed counts: one that is disabled or passed to
// Destroy no longer lets the pointer through, even before the end of the frame.
TEST_F(EventRoutingTest, AGroupCountsOnlyWhileEnabledAndNotDestroyed) {
  struct Row {
    const char* what;
    void (*change)(engine::CanvasGroup& group);
    bool letsThrough;
  };
  const Row rows[] = {
      {"enabled", [](engine::CanvasGroup&) {}, true},
      {"disabled", [](engine::CanvasGroup& g) { g.SetEnabled(false); }, false},
      {"passed to Destroy", [](engine::CanvasGroup& g) { engine::Destroy(&g); }, false},
  };
  for (const Row& row : rows) {
    auto* group = front->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    row.change(*group);
    EXPECT_EQ(events.RaycastTopmost(Screen({0, 0})), row.letsThrough ? back : front) << row.what;
    engine::DestroyImmediate(group);
  }
}

TEST_F(EventRoutingTest, EventsBubbleToTheNearestHandlerUpTheTree) {
  // Label (no handler) inside Row (click only) inside Card (every handler).
  GameObject* card = MakeImage("Card", canvas, {0, 500}, {400, 200});
  card->AddComponent<PointerJournal>(&journal);
  GameObject* row = MakeElement("Row", card, {});
  row->AddComponent<ClickOnly>(&journal);
  MakeImage("Label", row, {0, 0}, {100, 50});

  Tap(Screen({0, 500}));
  // Down and up go to the card (the nearest down handler took the press); the click goes to
  // the row, the nearest click handler, only if the press was the row's: it was not.
  EXPECT_THAT(journal, ElementsAre("Card.Enter", "Card.Down", "Card.Up", "Card.Exit"));

  journal.clear();
  card->GetComponent<PointerJournal>()->SetEnabled(false);  // disabled handlers receive nothing
  Tap(Screen({0, 500}));
  EXPECT_THAT(journal, ElementsAre("Row.Click"));
}

TEST_F(EventRoutingTest, AClickNeedsThePressAndTheReleaseOnTheSameElement) {
  GameObject* other = MakeImage("Other", canvas, {0, 400}, {200, 200});
  other->AddComponent<PointerJournal>(&journal);
  events.pixelDragThreshold = 10000;  // no drag: only the press and the release matter
  events.PointerDown(0, Screen({0, 0}));
  events.PointerUp(0, Screen({0, 400}));
  EXPECT_THAT(journal, ElementsAre("Front.Enter", "Front.Down", "Front.Exit", "Other.Enter", "Front.Up", "Other.Exit"));

  journal.clear();
  events.PointerDown(0, Screen({0, 400}));
  events.PointerMove(0, Screen({0, 405}));  // still on it
  events.PointerUp(0, Screen({0, 405}));
  EXPECT_THAT(journal, ElementsAre("Other.Enter", "Other.Down", "Other.Up", "Other.Click", "Other.Exit"));
}

TEST_F(EventRoutingTest, ADragBeginsOnlyPastTheThresholdAndEndsAfterItBegan) {
  events.pixelDragThreshold = 10;
  const glm::vec2 start = Screen({0, 0});
  events.PointerDown(0, start);
  events.PointerMove(0, start + glm::vec2(6, 0));  // 6 px: no drag yet
  EXPECT_THAT(journal, ElementsAre("Front.Enter", "Front.Down"));
  events.PointerMove(0, start + glm::vec2(6, 8));  // exactly 10 px from the press
  events.PointerMove(0, start + glm::vec2(20, 8));
  events.PointerUp(0, start + glm::vec2(20, 8));
  EXPECT_THAT(journal, ElementsAre("Front.Enter", "Front.Down", "Front.BeginDrag", "Front.Drag", "Front.Drag",
                                   "Front.Up", "Front.Click", "Front.EndDrag", "Front.Exit"));

  // Each drag event carries the pointer's own movement since its previous event.
  auto* handler = front->GetComponent<PointerJournal>();
  EXPECT_THAT(handler->dragDeltas, ElementsAre(Vec2Near(glm::vec2(0, 8), 1e-4f), Vec2Near(glm::vec2(14, 0), 1e-4f)));
  EXPECT_FALSE(handler->last.dragging);

  // A tap that stays inside the threshold is no drag at all.
  journal.clear();
  Tap(start);
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains(::testing::HasSubstr("Drag"))));
}

TEST_F(EventRoutingTest, ADragHandledAboveThePressedObjectTakesThePressAway) {
  // The knob handles the press; the pad around it handles the drag.
  class DragOnly : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IDragHandler,
                   public engine::IEndDragHandler {
   public:
    explicit DragOnly(std::vector<std::string>* j) : j_(j) {}
    void OnBeginDrag(engine::PointerEventData&) override { j_->push_back("Pad.BeginDrag"); }
    void OnDrag(engine::PointerEventData&) override { j_->push_back("Pad.Drag"); }
    void OnEndDrag(engine::PointerEventData&) override { j_->push_back("Pad.EndDrag"); }

   private:
    std::vector<std::string>* j_;
  };
  GameObject* pad = MakeImage("Pad", canvas, {0, -600}, {400, 400});
  pad->AddComponent<DragOnly>(&journal);
  GameObject* knob = MakeImage("Knob", pad, {0, 0}, {100, 100});
  auto* knobHandler = knob->AddComponent<ClickOnly>(&journal);
  (void)knobHandler;

  events.PointerDown(0, Screen({0, -600}));
  events.PointerMove(0, Screen({0, -560}));
  events.PointerUp(0, Screen({0, -600}));  // back on the knob: still no click, the drag took the press
  EXPECT_THAT(journal, ElementsAre("Pad.BeginDrag", "Pad.Drag", "Pad.Drag", "Pad.EndDrag"));
}

TEST_F(EventRoutingTest, EnterAndExitStopAtTheCommonAncestor) {
  GameObject* bar = MakeImage("Bar", canvas, {0, -400}, {600, 100});
  bar->AddComponent<PointerJournal>(&journal);
  MakeImage("Left", bar, {-150, 0}, {100, 100})->AddComponent<PointerJournal>(&journal);
  MakeImage("Right", bar, {150, 0}, {100, 100})->AddComponent<PointerJournal>(&journal);

  const int mouse = -1;
  events.PointerMove(mouse, Screen({-150, -400}));
  events.PointerMove(mouse, Screen({150, -400}));
  events.PointerMove(mouse, Screen({400, -400}));  // off the bar, onto the back panel
  EXPECT_THAT(journal, ElementsAre("Left.Enter", "Bar.Enter",    // entering from nowhere: the whole chain
                                   "Left.Exit", "Right.Enter",  // the bar stays hovered
                                   "Right.Exit", "Bar.Exit", "Back.Enter"));
  EXPECT_TRUE(events.IsPointerOverGameObject(mouse));
}

// The press and release of each button carry its pointer id, the button (a button number
// beyond middle counts as middle, one below left as left) and where the press happened.
TEST_F(EventRoutingTest, TheEventCarriesPointerIdButtonAndPositions) {
  using Button = engine::PointerEventData::InputButton;
  auto* handler = front->GetComponent<PointerJournal>();
  struct Row {
    int button;
    Button expected;
  };
  for (const Row& row : {Row{0, Button::Left}, Row{1, Button::Right}, Row{2, Button::Middle}, Row{7, Button::Middle},
                         Row{-4, Button::Left}}) {
    SCOPED_TRACE(row.button);
    journal.clear();
    events.PointerDown(3, Screen({10, 20}), row.button);
    EXPECT_EQ(handler->last.pointerId, 3);
    EXPECT_EQ(handler->last.button, row.expected);
    EXPECT_THAT(handler->last.pressPosition, Vec2Near(Screen({10, 20}), 1e-4f));
    events.PointerUp(3, Screen({10, 20}));
    EXPECT_EQ(handler->last.button, row.expected);
    EXPECT_THAT(journal, ElementsAre("Front.Enter", "Front.Down", "Front.Up", "Front.Click", "Front.Exit"));
    EXPECT_EQ(events.GetPointer(3), nullptr);
  }
}

TEST_F(EventRoutingTest, AHandlerThatDestroysItsObjectEndsTheGestureQuietly) {
  class DestroyOnDown : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IDragHandler {
   public:
    void OnPointerDown(engine::PointerEventData&) override { engine::DestroyImmediate(&gameObject()); }
    void OnDrag(engine::PointerEventData&) override { ADD_FAILURE() << "a freed object received a drag"; }
  };
  GameObject* bomb = MakeImage("Bomb", canvas, {0, 0}, {50, 50});
  bomb->AddComponent<DestroyOnDown>();
  events.PointerDown(0, Screen({0, 0}));
  events.PointerMove(0, Screen({0, 100}));
  events.PointerUp(0, Screen({0, 100}));
  EXPECT_EQ(events.GetPointer(0), nullptr);  // the finger is gone once lifted
}

// A touch area that takes presses and drags, and may give up the click while it has them.
class ClickGate : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IPointerClickHandler {
 public:
  enum class Clear { Never, OnDown, OnBeginDrag };
  Clear clear = Clear::Never;
  std::vector<int> clickCounts;  // clickCount of every click received
  void OnPointerDown(engine::PointerEventData& e) override {
    if (clear == Clear::OnDown) e.eligibleForClick = false;
  }
  void OnBeginDrag(engine::PointerEventData& e) override {
    if (clear == Clear::OnBeginDrag) e.eligibleForClick = false;
  }
  void OnDrag(engine::PointerEventData&) override {}
  void OnPointerClick(engine::PointerEventData& e) override { clickCounts.push_back(e.clickCount); }
};

TEST_F(EventRoutingTest, AHandlerThatClearsEligibleForClickSuppressesTheClick) {
  struct Row {
    const char* what;
    ClickGate::Clear clear;
    bool drag;  // out past the threshold and back before the release
    int clicks;
  };
  const Row rows[] = {
      {"tap, nothing cleared", ClickGate::Clear::Never, false, 1},
      {"tap, cleared on down", ClickGate::Clear::OnDown, false, 0},
      {"drag and back, nothing cleared", ClickGate::Clear::Never, true, 1},
      {"drag and back, cleared on begin drag", ClickGate::Clear::OnBeginDrag, true, 0},
  };
  for (const Row& row : rows) {
    GameObject* area = MakeImage("Area", canvas, {0, -400}, {400, 400});
    auto* gate = area->AddComponent<ClickGate>();
    gate->clear = row.clear;
    const glm::vec2 at = Screen({0, -400});
    events.PointerDown(0, at);
    if (row.drag) {
      events.PointerMove(0, at + glm::vec2(40, 0));
      events.PointerMove(0, at);
    }
    events.PointerUp(0, at);
    EXPECT_EQ(gate->clickCounts.size(), static_cast<std::size_t>(row.clicks)) << row.what;
    engine::DestroyImmediate(area);
  }
}

TEST_F(EventRoutingTest, QuickPressesOnDifferentObjectsEachCountAsAFirstClick) {
  GameObject* a = MakeImage("A", canvas, {-300, 600}, {200, 200});
  GameObject* b = MakeImage("B", canvas, {300, 600}, {200, 200});
  auto* gateA = a->AddComponent<ClickGate>();
  auto* gateB = b->AddComponent<ClickGate>();
  struct Row {
    const char* what;
    std::vector<char> taps;  // by the mouse
    float gap;               // seconds stepped between taps
    std::vector<int> countsA, countsB;
  };
  // The rows without a gap keep the clock at 0, so the last row's taps are exactly 0.3 s apart.
  const Row rows[] = {
      {"same object twice", {'A', 'A'}, 0.0f, {1, 2}, {}},
      {"two objects", {'A', 'B'}, 0.0f, {1}, {1}},
      {"back and forth", {'A', 'B', 'A'}, 0.0f, {1, 1}, {1}},
      {"same object, the double-click time apart", {'A', 'A'}, 0.3f, {1, 1}, {}},
  };
  const int mouse = -1;
  for (const Row& row : rows) {
    events.Clear();
    gateA->clickCounts.clear();
    gateB->clickCounts.clear();
    for (std::size_t i = 0; i < row.taps.size(); ++i) {
      if (i > 0 && row.gap > 0.0f) engine::Engine::Step(row.gap);
      const glm::vec2 at = Screen(row.taps[i] == 'A' ? glm::vec2(-300, 600) : glm::vec2(300, 600));
      events.PointerDown(mouse, at);
      events.PointerUp(mouse, at);
    }
    EXPECT_EQ(gateA->clickCounts, row.countsA) << row.what;
    EXPECT_EQ(gateB->clickCounts, row.countsB) << row.what;
  }
}

}  // namespace

// What the pointer queries answer: a pointer never seen is over nothing; only fingers that are
// down are listed (not the hovering mouse, not lifted fingers); no button reads as held once
// every press ended; a button outside left/right/middle has no press or release frame.
TEST_F(EventRoutingTest, PointerQueriesAnswerForUnknownLiftedAndOutOfRangePointers) {
  EXPECT_FALSE(events.IsPointerOverGameObject(7));
  EXPECT_EQ(events.GetPointer(7), nullptr);

  events.PointerMove(-1, Screen({0, 0}));  // the mouse hovers over the front panel
  events.PointerDown(0, Screen({300, 0}));
  events.PointerDown(1, Screen({0, 400}));
  events.PointerUp(1, Screen({0, 400}));
  EXPECT_TRUE(events.IsPointerOverGameObject(-1));
  ASSERT_EQ(events.PressedFingers().size(), 1u);
  EXPECT_EQ(events.PressedFingers().front(), events.GetPointer(0));
  EXPECT_TRUE(events.IsButtonHeld(0));

  // A pressed mouse button is no finger.
  events.PointerDown(-1, Screen({0, 0}));
  EXPECT_EQ(events.PressedFingers().size(), 1u);
  events.PointerUp(-1, Screen({0, 0}));

  events.PointerUp(0, Screen({300, 0}));
  EXPECT_TRUE(events.PressedFingers().empty());
  // Nothing has stepped a frame yet: the left button went down and up in frame 0.
  struct Row {
    const char* what;
    int button;
    int downFrame, upFrame;
  };
  const Row rows[] = {{"left, released", 0, 0, 0},
                      {"right, never pressed", 1, -1, -1},
                      {"below range", -1, -1, -1},
                      {"above range", 3, -1, -1}};
  for (const Row& row : rows) {
    EXPECT_FALSE(events.IsButtonHeld(row.button)) << row.what;
    EXPECT_EQ(events.buttonDownFrame(row.button), row.downFrame) << row.what;
    EXPECT_EQ(events.buttonUpFrame(row.button), row.upFrame) << row.what;
  }
}

// When a drag handled above the pressed object begins, the pressed object hears its pointer-up
// then (once), and no click follows at the release, wherever the release happens.
TEST_F(EventRoutingTest, ThePressedObjectHearsItsPointerUpWhenADragAboveItBegins) {
  class Press : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler,
                public engine::IPointerClickHandler {
   public:
    explicit Press(std::vector<std::string>* j) : j_(j) {}
    void OnPointerDown(engine::PointerEventData&) override { j_->push_back("Knob.Down"); }
    void OnPointerUp(engine::PointerEventData&) override { j_->push_back("Knob.Up"); }
    void OnPointerClick(engine::PointerEventData&) override { j_->push_back("Knob.Click"); }

   private:
    std::vector<std::string>* j_;
  };
  class Drag : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IDragHandler {
   public:
    explicit Drag(std::vector<std::string>* j) : j_(j) {}
    void OnBeginDrag(engine::PointerEventData&) override { j_->push_back("Pad.BeginDrag"); }
    void OnDrag(engine::PointerEventData&) override { j_->push_back("Pad.Drag"); }

   private:
    std::vector<std::string>* j_;
  };
  struct Row {
    const char* where;
    glm::vec2 release;
  };
  for (const Row& row : {Row{"released on the knob", {0, -600}}, Row{"released off it", {0, -450}}}) {
    journal.clear();
    GameObject* pad = MakeImage("Pad", canvas, {0, -600}, {400, 400});
    pad->AddComponent<Drag>(&journal);
    MakeImage("Knob", pad, {0, 0}, {100, 100})->AddComponent<Press>(&journal);
    events.PointerDown(0, Screen({0, -600}));
    events.PointerMove(0, Screen({0, -560}));
    events.PointerMove(0, Screen({0, -520}));
    events.PointerUp(0, Screen(row.release));
    EXPECT_THAT(journal, ElementsAre("Knob.Down", "Pad.BeginDrag", "Knob.Up", "Pad.Drag", "Pad.Drag", "Pad.Drag"))
        << row.where;  // the release moves the pointer too: a last drag step
    engine::DestroyImmediate(pad);
  }
}

namespace {

// A press whose down handler turns the drag threshold off drags on its first movement; one
// that keeps it waits for the threshold.
TEST_F(EventRoutingTest, ADownHandlerThatTurnsTheThresholdOffDragsOnTheFirstMovement) {
  class Grip : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IBeginDragHandler,
               public engine::IDragHandler {
   public:
    bool threshold = true;
    int begun = 0;
    void OnPointerDown(engine::PointerEventData& e) override { e.useDragThreshold = threshold; }
    void OnBeginDrag(engine::PointerEventData&) override { ++begun; }
    void OnDrag(engine::PointerEventData&) override {}
  };
  events.pixelDragThreshold = 10;
  for (const bool threshold : {true, false}) {
    GameObject* grip = MakeImage("Grip", canvas, {0, -600}, {200, 200});
    auto* handler = grip->AddComponent<Grip>();
    handler->threshold = threshold;
    const glm::vec2 at = Screen({0, -600});
    events.PointerDown(0, at);
    events.PointerMove(0, at + glm::vec2(1, 0));
    EXPECT_EQ(handler->begun, threshold ? 0 : 1) << "threshold " << threshold;
    events.PointerUp(0, at + glm::vec2(1, 0));
    engine::DestroyImmediate(grip);
  }
}

// Releasing or cancelling a pointer that is not pressed (a hovering mouse, a finger only
// moved, a pointer never seen) sends nothing, marks no release and forgets no pointer.
TEST_F(EventRoutingTest, ReleasingOrCancellingAPointerThatIsNotPressedChangesNothing) {
  struct Row {
    const char* what;
    int pointer;
    bool hovering;
    bool cancel;
  };
  const Row rows[] = {{"mouse hovering, up", -1, true, false},  {"mouse hovering, cancel", -1, true, true},
                      {"finger moved, up", 0, true, false},     {"finger moved, cancel", 0, true, true},
                      {"never seen, up", 5, false, false},      {"never seen, cancel", 5, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    events.Clear();
    if (row.hovering) events.PointerMove(row.pointer, Screen({0, 0}));
    journal.clear();
    if (row.cancel) {
      events.PointerCancel(row.pointer);
    } else {
      events.PointerUp(row.pointer, Screen({0, 0}));
    }
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_EQ(events.buttonUpFrame(0), -1);
    EXPECT_EQ(events.GetPointer(row.pointer) != nullptr, row.hovering);
    EXPECT_EQ(events.IsPointerOverGameObject(row.pointer), row.hovering);
  }
}

// The up event of a cancelled press says so and no click follows; the pointer's next press
// is an ordinary one, for the mouse (which stays known) as for a finger.
TEST_F(EventRoutingTest, APressAfterACancelledOneIsAnOrdinaryPress) {
  class CancelEar : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
   public:
    std::vector<std::string> heard;
    void OnPointerDown(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData& e) override { heard.push_back(e.canceled ? "Up cancelled" : "Up"); }
    void OnPointerClick(engine::PointerEventData& e) override {
      heard.push_back(e.canceled ? "Click cancelled" : "Click");
    }
  };
  for (const int pointer : {-1, 0}) {
    GameObject* key = MakeImage("Key", canvas, {0, -600}, {200, 200});
    auto* ear = key->AddComponent<CancelEar>();
    const glm::vec2 at = Screen({0, -600});
    events.PointerDown(pointer, at);
    events.PointerCancel(pointer);
    Tap(at, pointer);
    EXPECT_THAT(ear->heard, ElementsAre("Up cancelled", "Up", "Click")) << "pointer " << pointer;
    engine::DestroyImmediate(key);
  }
}

// Only movement drags, and only a drag handler's press: a press with no drag handler that
// travels far and comes back still clicks; a move to where the pointer already is sends no
// drag event.
TEST_F(EventRoutingTest, OnlyMovementOfAPressWithADragHandlerDrags) {
  GameObject* plain = MakeImage("Plain", canvas, {0, 600}, {400, 400});
  plain->AddComponent<ClickOnly>(&journal);
  struct Row {
    const char* what;
    glm::vec2 at;                    // the press, canvas units from the centre
    std::vector<glm::vec2> moves;    // pixels from the press, in order; the release is at the last
    std::vector<std::string> heard;
  };
  const Row rows[] = {
      {"no drag handler, out and back", {0, 600}, {{60, 0}, {0, 0}}, {"Plain.Click"}},
      {"a drag, then a move that does not move",
       {0, 0},
       {{20, 0}, {20, 0}},
       {"Front.Enter", "Front.Down", "Front.BeginDrag", "Front.Drag", "Front.Up", "Front.Click", "Front.EndDrag",
        "Front.Exit"}},
  };
  events.pixelDragThreshold = 10;
  for (const Row& row : rows) {
    journal.clear();
    const glm::vec2 press = Screen(row.at);
    events.PointerDown(0, press);
    for (glm::vec2 move : row.moves) events.PointerMove(0, press + move);
    events.PointerUp(0, press + row.moves.back());
    EXPECT_EQ(journal, row.heard) << row.what;
  }
}

// Every enter is matched by one exit: leaving to nothing and coming back sends no second exit,
// and when the hovered object is destroyed its ancestors still hear their exit once the pointer
// moves on.
TEST_F(EventRoutingTest, EveryEnterIsMatchedByOneExit) {
  GameObject* bar = MakeImage("Bar", canvas, {0, -400}, {600, 100});
  bar->AddComponent<PointerJournal>(&journal);
  GameObject* left = MakeImage("Left", bar, {-150, 0}, {100, 100});
  left->AddComponent<PointerJournal>(&journal);
  const glm::vec2 offScreen{-20.0f, -20.0f};
  const int mouse = -1;
  {
    SCOPED_TRACE("off the screen and back");
    events.PointerMove(mouse, Screen({0, 0}));
    events.PointerMove(mouse, offScreen);
    events.PointerMove(mouse, Screen({0, 0}));
    events.PointerMove(mouse, offScreen);
    EXPECT_THAT(journal, ElementsAre("Front.Enter", "Front.Exit", "Front.Enter", "Front.Exit"));
    ASSERT_NE(events.GetPointer(mouse), nullptr);
    EXPECT_TRUE(events.GetPointer(mouse)->hovered.empty());
  }
  {
    SCOPED_TRACE("the hovered object destroyed");
    journal.clear();
    events.PointerMove(mouse, Screen({-150, -400}));
    engine::DestroyImmediate(left);
    events.PointerMove(mouse, Screen({0, 300}));
    EXPECT_THAT(journal, ElementsAre("Left.Enter", "Bar.Enter", "Bar.Exit", "Back.Enter"));
  }
}

// What game code reads through Input: a button is down in the frame its press arrived in, held
// until released, up in the frame of the release; fingers that are down are touches by index,
// and an index outside them reads as no touch. An engine reset forgets every press.
TEST_F(EventRoutingTest, InputReadsPressesInTheirFrameAndFingersByIndex) {
  using engine::Input;
  struct Expect {
    bool down, held, up;
  };
  auto check = [](const char* when, Expect left) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Input::GetMouseButtonDown(0), left.down);
    EXPECT_EQ(Input::GetMouseButton(0), left.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), left.up);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
  };
  check("before any press", {false, false, false});
  events.PointerDown(-1, Screen({0, 0}));
  check("the frame of the press", {true, true, false});
  Frames(1);
  check("the next frame", {false, true, false});
  events.PointerUp(-1, Screen({10, 0}));
  check("the frame of the release", {false, false, true});
  EXPECT_EQ(Input::mousePosition(), glm::vec3(Screen({10, 0}), 0.0f));
  Frames(1);
  check("the frame after", {false, false, false});
  engine::Engine::Reset();  // back to frame 0
  events.PointerDown(-1, Screen({0, 0}));
  events.PointerUp(-1, Screen({0, 0}));
  engine::Engine::Reset();  // frame 0 again, the frame of that press and release
  check("after an engine reset", {false, false, false});
  EXPECT_EQ(Input::mousePosition(), glm::vec3(0.0f));

  EXPECT_EQ(Input::touchCount(), 0);
  events.PointerDown(2, Screen({0, 100}));
  events.PointerDown(4, Screen({0, 200}));
  events.PointerMove(4, Screen({6, 200}));
  ASSERT_EQ(Input::touchCount(), 2);
  struct Row {
    int index;
    int fingerId;
    glm::vec2 position, delta;
  };
  const Row rows[] = {{0, 2, Screen({0, 100}), {0, 0}},
                      {1, 4, Screen({6, 200}), {3, 0}},
                      {-1, 0, {0, 0}, {0, 0}},
                      {2, 0, {0, 0}, {0, 0}}};
  for (const Row& row : rows) {
    const engine::Touch touch = Input::GetTouch(row.index);
    EXPECT_EQ(touch.fingerId, row.fingerId) << "index " << row.index;
    EXPECT_THAT(touch.position, Vec2Near(row.position, 1e-4f)) << "index " << row.index;
    EXPECT_THAT(touch.deltaPosition, Vec2Near(row.delta, 1e-4f)) << "index " << row.index;
  }
}

}  // namespace

namespace {

// Sending one event: every active and enabled receiving component of the object hears it once,
// in component order, however many there are (the first four are kept apart from the rest); a receiver that an earlier one disabled or
// freed is skipped; the answer says whether there was a receiver.
class Ear : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  Ear(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  std::function<void()> onHear;
  void OnPointerClick(engine::PointerEventData&) override {
    journal_->push_back(tag_);
    if (onHear) onHear();
  }

 private:
  std::vector<std::string>* journal_;
  std::string tag_;
};

TEST_F(EventRoutingTest, ExecuteReachesEachReceiverOnceAndSaysWhetherThereWasOne) {
  using engine::ExecuteEvents::Execute;
  engine::PointerEventData data;
  auto click = [&](GameObject* g) {
    return Execute<engine::IPointerClickHandler>(g, [&](engine::IPointerClickHandler& h) { h.OnPointerClick(data); });
  };
  struct Row {
    const char* what;
    int ears;                              // Ear components "0", "1", ... on one object
    void (*prepare)(std::vector<Ear*>& ears);
    bool received;
    std::vector<std::string> heard;
  };
  const Row rows[] = {
      {"no receiver", 0, [](std::vector<Ear*>&) {}, false, {}},
      {"one", 1, [](std::vector<Ear*>&) {}, true, {"0"}},
      {"its only receiver disabled", 1, [](std::vector<Ear*>& e) { e[0]->SetEnabled(false); }, false, {}},
      {"four", 4, [](std::vector<Ear*>&) {}, true, {"0", "1", "2", "3"}},
      {"five", 5, [](std::vector<Ear*>&) {}, true, {"0", "1", "2", "3", "4"}},
      {"six", 6, [](std::vector<Ear*>&) {}, true, {"0", "1", "2", "3", "4", "5"}},
      {"the fifth disabled by the second", 6,
       [](std::vector<Ear*>& e) { e[1]->onHear = [next = e[4]] { next->SetEnabled(false); }; }, true,
       {"0", "1", "2", "3", "5"}},
      {"the next freed by the first", 3,
       [](std::vector<Ear*>& e) { e[0]->onHear = [next = e[1]] { engine::DestroyImmediate(next); }; }, true,
       {"0", "2"}},
  };
  for (const Row& row : rows) {
    journal.clear();
    GameObject* target = GameObject::Create("Target");
    std::vector<Ear*> ears;
    for (int i = 0; i < row.ears; ++i) ears.push_back(target->AddComponent<Ear>(&journal, std::to_string(i)));
    row.prepare(ears);
    EXPECT_EQ(click(target), row.received) << row.what;
    EXPECT_EQ(journal, row.heard) << row.what;
    engine::DestroyImmediate(target);
  }
  EXPECT_FALSE(click(nullptr));
}

// The nearest object up the tree that has an active, enabled receiver gets the event, and is
// what ExecuteHierarchy answers; with none on the way it answers nullptr and sends nothing.
TEST_F(EventRoutingTest, ExecuteHierarchySendsToTheNearestReceiverUpTheTree) {
  using engine::ExecuteEvents::ExecuteHierarchy;
  engine::PointerEventData data;
  GameObject* root = GameObject::Create("Root");
  GameObject* middle = GameObject::Create("Middle", &root->transform());
  GameObject* leaf = GameObject::Create("Leaf", &middle->transform());
  auto* rootEar = root->AddComponent<Ear>(&journal, "Root");
  auto* middleEar = middle->AddComponent<Ear>(&journal, "Middle");
  auto send = [&] {
    return ExecuteHierarchy<engine::IPointerClickHandler>(
        leaf, [&](engine::IPointerClickHandler& h) { h.OnPointerClick(data); });
  };
  EXPECT_EQ(send(), middle);
  middleEar->SetEnabled(false);
  EXPECT_EQ(send(), root);
  rootEar->SetEnabled(false);
  EXPECT_EQ(send(), nullptr);
  EXPECT_THAT(journal, ElementsAre("Middle", "Root"));
}

}  // namespace

namespace {

// Screen canvases are hit top first: by sortingOrder, then the persistent scene's above the
// active scene's, then the later created above the earlier (whatever order they were enabled
// in); a canvas passed to Destroy is hit no more, even before the end of the frame.
TEST_F(EventRoutingTest, CanvasesAreHitBySortingOrderThenSceneThenCreation) {
  struct Row {
    const char* what;
    int firstOrder, secondOrder;
    void (*arrange)(GameObject& first, GameObject& second);
    const char* topmost;
  };
  const Row rows[] = {
      {"the higher order, created first", 1, 0, [](GameObject&, GameObject&) {}, "First"},
      {"the same order: the later created", 0, 0, [](GameObject&, GameObject&) {}, "Second"},
      {"the same order: the later created, though enabled first", 0, 0,
       [](GameObject& first, GameObject&) {
         first.SetActive(false);
         first.SetActive(true);
       },
       "Second"},
      {"the same order: the persistent scene's", 0, 0,
       [](GameObject& first, GameObject&) { engine::DontDestroyOnLoad(&first); }, "First"},
      {"the second's canvas passed to Destroy", 0, 0,
       [](GameObject&, GameObject& second) { engine::Destroy(second.GetComponent<engine::Canvas>()); }, "First"},
  };
  for (const Row& row : rows) {
    engine::Engine::Reset();
    GameObject* first = MakeCanvas();
    first->GetComponent<engine::Canvas>()->sortingOrder = row.firstOrder;
    GameObject* firstImage = MakeImage("First", first, {0, 0}, {400, 400});
    GameObject* second = MakeCanvas();
    second->GetComponent<engine::Canvas>()->sortingOrder = row.secondOrder;
    GameObject* secondImage = MakeImage("Second", second, {0, 0}, {400, 400});
    row.arrange(*first, *second);
    GameObject* hit = events.RaycastTopmost(Screen({0, 0}));
    ASSERT_NE(hit, nullptr) << row.what;
    EXPECT_EQ(hit->name, row.topmost) << row.what;
    (void)firstImage;
    (void)secondImage;
  }
}

// The screen canvases gathered into a vector replace what it held.
TEST_F(EventRoutingTest, ScreenCanvasesIntoAVectorReplaceWhatItHeld) {
  GameObject* overlay = MakeCanvas();
  overlay->GetComponent<engine::Canvas>()->sortingOrder = 5;
  std::vector<engine::Canvas*> out(3, overlay->GetComponent<engine::Canvas>());
  engine::Canvas::ScreenCanvases(out);
  EXPECT_THAT(out, ElementsAre(canvas->GetComponent<engine::Canvas>(), overlay->GetComponent<engine::Canvas>()));
}

// Every target under the point is listed once, top first, across canvases.
TEST_F(EventRoutingTest, RaycastAllListsEachTargetUnderThePointOnceTopFirst) {
  GameObject* overlay = MakeCanvas();
  overlay->GetComponent<engine::Canvas>()->sortingOrder = 5;
  MakeImage("Dialog", overlay, {0, 0}, {600, 600});
  MakeImage("Elsewhere", overlay, {0, 800}, {100, 100});
  std::vector<std::string> names;
  for (const engine::RaycastResult& hit : events.RaycastAll(Screen({0, 0}))) names.push_back(hit.gameObject->name);
  EXPECT_THAT(names, ElementsAre("Dialog", "Front", "Back"));
}

}  // namespace
