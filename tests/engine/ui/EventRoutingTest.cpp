#include "UITestSupport.h"

#include "engine/ui/CanvasGroup.h"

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

TEST_F(EventRoutingTest, TheEventCarriesPointerIdButtonAndPositions) {
  auto* handler = front->GetComponent<PointerJournal>();
  events.PointerDown(3, Screen({10, 20}), 1);
  EXPECT_EQ(handler->last.pointerId, 3);
  EXPECT_EQ(handler->last.button, engine::PointerEventData::InputButton::Right);
  EXPECT_THAT(handler->last.pressPosition, Vec2Near(Screen({10, 20}), 1e-4f));
  events.PointerUp(3, Screen({10, 20}));
  EXPECT_EQ(handler->last.button, engine::PointerEventData::InputButton::Right);
  EXPECT_THAT(journal, ElementsAre("Front.Enter", "Front.Down", "Front.Up", "Front.Click", "Front.Exit"));
  EXPECT_EQ(events.GetPointer(3), nullptr);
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
    std::vector<char> taps;  // all within the double-click time, by the mouse
    std::vector<int> countsA, countsB;
  };
  const Row rows[] = {
      {"same object twice", {'A', 'A'}, {1, 2}, {}},
      {"two objects", {'A', 'B'}, {1}, {1}},
      {"back and forth", {'A', 'B', 'A'}, {1, 1}, {1}},
  };
  const int mouse = -1;
  for (const Row& row : rows) {
    events.Clear();
    gateA->clickCounts.clear();
    gateB->clickCounts.clear();
    for (char tap : row.taps) {
      const glm::vec2 at = Screen(tap == 'A' ? glm::vec2(-300, 600) : glm::vec2(300, 600));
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

  events.PointerUp(0, Screen({300, 0}));
  EXPECT_TRUE(events.PressedFingers().empty());
  struct Row {
    const char* what;
    int button;
    bool held;
    bool hasFrames;
  };
  const Row rows[] = {{"left, released", 0, false, true},
                      {"right, never pressed", 1, false, true},
                      {"below range", -1, false, false},
                      {"above range", 3, false, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(events.IsButtonHeld(row.button), row.held) << row.what;
    if (!row.hasFrames) {
      EXPECT_EQ(events.buttonDownFrame(row.button), -1) << row.what;
      EXPECT_EQ(events.buttonUpFrame(row.button), -1) << row.what;
    }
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
