// What the canvas keeps between calls is never stale: a rectangle read, then an ancestor's
// layout changed, reads the new size; the event system's gathered raycast targets, after any
// change to the tree, its poses or its layouts within the same frame, give the hit a fresh
// gathering would.
#include "UITestSupport.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

using engine::EventSystem;
using engine::GameObject;
using engine::RectTransform;

namespace {

// Dereferences the lookup unchecked, so the object passed in must carry a RectTransform.
RectTransform& Rect(GameObject* g) { return *g->GetComponent<RectTransform>(); }

// The fixture's element builders, for the change tables.
struct Build : UITest {
  using UITest::MakeElement;
  using UITest::MakeImage;
};

// Panel (200 x 100, centred) > Inset (stretched, 20 x 10 smaller) > Half (left half of Inset).
class RectCacheTest : public UITest {
 protected:
  // Builds the chain parent first, since each element needs its parent to exist. The closing read
  // is non-fatal, so a wrong starting size is reported and the change still runs.
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
    panel = MakeElement("Panel", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    inset = MakeElement("Inset", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}});
    half = MakeElement("Half", inset, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Inset is 200 - 20 by 100 - 10, that is 180 x 90, and Half takes half that width at full
    // height: 90 x 90. Without this read, the later one would be the first and could not show a
    // stale value.
    EXPECT_EQ(Size(*half), glm::vec2(90, 90));  // read once: every rectangle is cached now
  }
  static glm::vec2 Size(GameObject& g) { return g.GetComponent<RectTransform>()->rect().size(); }

  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  GameObject* inset = nullptr;
  GameObject* half = nullptr;
};

// One row of the table: a change to apply and the size Half must then have. The lambdas take
// panel, inset, half, canvas in that order; all four share a type, so the compiler will not catch
// a swap.
struct RectChange {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  std::function<void(GameObject* panel, GameObject* inset, GameObject* half, GameObject* canvas)> apply;
  glm::vec2 halfSize;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RectChange; it makes a failure print the row's name instead of raw bytes.
void PrintTo(const RectChange& c, std::ostream* os) { *os << c.name; }

class RectCache : public RectCacheTest, public ::testing::WithParamInterface<RectChange> {};

// No frame runs between the change and the read, so the new size must come from the read itself or
// from the setter.
TEST_P(RectCache, AGrandchildReadsItsNewSizeAfterAChangeAbove) {
  GetParam().apply(panel, inset, half, canvas);
  EXPECT_EQ(Size(*half), GetParam().halfSize);
}

// The expected sizes follow down the chain. PanelResized: 400 x 300 gives an Inset of 380 x 290
// and a Half of 190 x 290. InsetAnchorsMoved: half the panel, 100 x 50, less 20 x 10 is 80 x 40,
// so Half is 40 x 40. InsetEdgeMoved: only the upper right margin of 10 x 5 goes, leaving 190 x
// 95. A reparented Half keeps its anchors and takes half the width of its new parent.
INSTANTIATE_TEST_SUITE_P(
    Layout, RectCache,
    ::testing::Values(
        RectChange{"PanelResized", [](GameObject* p, GameObject*, GameObject*, GameObject*) { Rect(p).SetSizeDelta({400, 300}); }, {190, 290}},
        RectChange{"InsetAnchorsMoved",
                   [](GameObject*, GameObject* i, GameObject*, GameObject*) { Rect(i).SetAnchors({0, 0}, {0.5f, 0.5f}); }, {40, 40}},
        RectChange{"InsetEdgeMoved", [](GameObject*, GameObject* i, GameObject*, GameObject*) { Rect(i).SetOffsetMax({0, 0}); }, {95, 95}},
        RectChange{"InsetWidthSet",
                   [](GameObject*, GameObject* i, GameObject*, GameObject*) { Rect(i).SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 60); },
                   {30, 90}},
        RectChange{"HalfMovedUnderThePanel",
                   [](GameObject* p, GameObject*, GameObject* h, GameObject*) { h->transform().SetParent(&p->transform()); }, {100, 100}},
        RectChange{"HalfMovedToTheCanvas",
                   [](GameObject*, GameObject*, GameObject* h, GameObject* c) { h->transform().SetParent(&c->transform()); }, {540, 1920}},
        RectChange{"ScreenTurnedSideways",
                   [](GameObject* p, GameObject* i, GameObject*, GameObject*) {
                     // The panel stretches over the canvas, which follows the screen: 1080 units
                     // wide (the scaler matches the width), 607.5 high.
                     Rect(p).SetAnchors({0, 0}, {1, 1});
                     // With stretched anchors a zero delta means no margin, so the panel has
                     // exactly the canvas size.
                     Rect(p).SetSizeDelta({0, 0});
                     // 1080 * 540 / 960 gives the height of 607.5. Inset is then 1060 x 597.5, and
                     // Half 530 x 597.5.
                     engine::Device::SetScreenSize(960, 540);
                     engine::Canvas::ScreenCanvases();
                     (void)i;
                   },
                   {530, 597.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Back (full screen) and Front (200 x 200, centred); the pointer asks at the centre.
class RaycastTargetsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
    back = MakeImage("Back", canvas, {0, 0}, {1080, 1920});
    front = MakeImage("Front", canvas, {0, 0}, {200, 200});
    // Fatal on purpose: if Front is not on top to begin with, GoogleTest skips the test body,
    // whose result would mean nothing.
    ASSERT_EQ(events.RaycastTopmost(Screen({0, 0})), front);  // the targets are gathered now
  }
  // Bound while the fixture is constructed, before SetUp runs, so the current event system must
  // already be the one the test will use.
  EventSystem& events = EventSystem::current();
  GameObject* canvas = nullptr;
  GameObject* back = nullptr;
  GameObject* front = nullptr;
};

// One row of the table. The arguments here run canvas, back, front, unlike RectChange, where the
// canvas comes last.
struct TreeChange {
  const char* name;
  std::function<GameObject*(GameObject* canvas, GameObject* back, GameObject* front)> apply;  // returns the new topmost
};
void PrintTo(const TreeChange& c, std::ostream* os) { *os << c.name; }

// Kept apart from RaycastTargetsTest because the plain TEST_F cases below use that fixture and
// have no parameter.
class RaycastTargets : public RaycastTargetsTest, public ::testing::WithParamInterface<TreeChange> {};

TEST_P(RaycastTargets, TheNextRaycastInTheSameFrameSeesTheChange) {
  GameObject* expected = GetParam().apply(canvas, back, front);
  // Asks both queries, so the single topmost hit and the head of the full list must agree after
  // the change.
  EXPECT_EQ(events.RaycastTopmost(Screen({0, 0})), expected);
  const auto all = events.RaycastAll(Screen({0, 0}));
  // Stops the test here on an empty list, on which front() below would be undefined.
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().gameObject.get(), expected);
}

// Each change leaves something other than Front on top at the centre. FrontMovedAway shifts its
// 200 wide square to x from 200 to 400, and FrontShrunk leaves a rectangle without area on the
// very point asked. FrontDestroyed expects the miss at once, with no frame run after Destroy.
INSTANTIATE_TEST_SUITE_P(
    Events, RaycastTargets,
    ::testing::Values(
        TreeChange{"FrontDeactivated", [](GameObject*, GameObject* b, GameObject* f) { f->SetActive(false); return b; }},
        TreeChange{"FrontImageDisabled",
                   [](GameObject*, GameObject* b, GameObject* f) { f->GetComponent<engine::Image>()->SetEnabled(false); return b; }},
        TreeChange{"FrontMovedAway",
                   [](GameObject*, GameObject* b, GameObject* f) { f->transform().SetLocalPosition({300, 0, 0}); return b; }},
        TreeChange{"FrontShrunk",
                   [](GameObject*, GameObject* b, GameObject* f) { Rect(f).SetSizeDelta({0, 0}); return b; }},
        TreeChange{"FrontScaledToNothing",
                   [](GameObject*, GameObject* b, GameObject* f) { f->transform().SetLocalScale(glm::vec3(0.0f)); return b; }},
        TreeChange{"FrontDestroyed", [](GameObject*, GameObject* b, GameObject* f) { engine::Destroy(f); return b; }},
        TreeChange{"FrontPutFirst", [](GameObject*, GameObject* b, GameObject* f) { f->transform().SetAsFirstSibling(); return b; }},
        TreeChange{"FrontMovedUnderAnInactivePanel",
                   [](GameObject* c, GameObject* b, GameObject* f) {
                     // This lambda lies outside any fixture, so it reaches the element builders
                     // through Build, without an object.
                     GameObject* hidden = Build::MakeElement("Hidden", c, {});
                     hidden->SetActive(false);
                     // Front's own active flag stays set; only its new parent is inactive, and
                     // that alone must take it out of the hits.
                     f->transform().SetParent(&hidden->transform());
                     return b;
                   }},
        TreeChange{"CoverAddedOnTop",
                   [](GameObject* c, GameObject*, GameObject*) { return Build::MakeImage("Cover", c, {0, 0}, {50, 50}); }},
        TreeChange{"BackMovedOnTop", [](GameObject*, GameObject* b, GameObject*) { b->transform().SetAsLastSibling(); return b; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes a field the engine cannot watch (raycastTarget) when pressed.
class PassThroughOnPress : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  // Needs an Image on the same object, as Front has; the lookup is not checked.
  void OnPointerDown(engine::PointerEventData&) override { GetComponent<engine::Image>()->raycastTarget = false; }
};

// The press lands on Front, whose handler clears its flag during the dispatch. No frame runs
// before the next raycast, which must pass through to Back.
TEST_F(RaycastTargetsTest, AFieldAHandlerWritesIsSeenByTheNextEventOfTheFrame) {
  front->AddComponent<PassThroughOnPress>();
  events.PointerDown(0, Screen({0, 0}));
  EXPECT_EQ(events.RaycastTopmost(Screen({0, 0})), back);
  // Ends the press, so that pointer 0 is not left down.
  events.PointerUp(0, Screen({0, 0}));
}

// The first frame separates adding the group from writing its field, so the write is the only
// change before the second frame. Once the group stops blocking, the ray passes Front and reaches
// Back.
TEST_F(RaycastTargetsTest, AGroupFieldWrittenBetweenFramesIsSeenInTheNextFrame) {
  front->AddComponent<engine::CanvasGroup>();
  Frames(1);
  front->GetComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  Frames(1);
  EXPECT_EQ(events.RaycastTopmost(Screen({0, 0})), back);
}

}  // namespace
