#include "UITestSupport.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Sprite.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// Expected corners were worked out by hand: the canvas matches the 1080-unit reference width,
// so a 540 x 960 screen shows 1080 x 1920 units at half a pixel each, and a 1080 x 2400 screen
// shows 1080 x 2400 units at one pixel each.
struct ScreenCase {
  int width, height;
  glm::vec2 canvasSize;
  float scale;
};
constexpr ScreenCase kHalf{540, 960, {1080, 1920}, 0.5f};
constexpr ScreenCase kTall{1080, 2400, {1080, 2400}, 1.0f};

struct LayoutCase {
  const char* name;
  UITest::Layout layout;
  glm::vec2 offsetMin, offsetMax;  // applied after the layout when not zero
  // World (screen pixel) corners, bottom-left and top-right, on each screen.
  glm::vec2 halfMin, halfMax, tallMin, tallMax;
  glm::vec2 anchoredPosition;  // read back on both screens
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutCase kLayouts[] = {
    // 200 x 100 hanging from the top-right corner, 20 in and 30 down.
    {"TopRightPoint",
     {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}},
     {},
     {},
     {430, 895},
     {530, 945},
     {860, 2270},
     {1060, 2370},
     {-20, -30}},
    // Centre point anchor, pivot at the bottom-left.
    {"CentrePointBottomLeftPivot",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, -40}, {100, 60}},
     {},
     {},
     {275, 460},
     {325, 490},
     {550, 1160},
     {650, 1220},
     {10, -40}},
    // Stretched over the whole canvas with margins of 10 left, 20 bottom, 30 right, 40 top.
    {"StretchedWithMargins",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
     {10, 20},
     {-30, -40},
     {5, 10},
     {525, 940},
     {10, 20},
     {1050, 2360},
     {-10, -10}},
    // Stretched across, 50 high, 100 above the middle, 50 in from each side.
    {"HorizontalStretch",
     {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {-100, 50}},
     {},
     {},
     {25, 517.5f},
     {515, 542.5f},
     {50, 1275},
     {1030, 1325},
     {0, 100}},
};

class AnchoredLayout : public UITest, public ::testing::WithParamInterface<LayoutCase> {};

void ExpectCorners(const RectTransform& rt, glm::vec2 min, glm::vec2 max, const char* screen) {
  const auto corners = rt.GetWorldCorners();
  SCOPED_TRACE(screen);
  EXPECT_THAT(glm::vec2(corners[0]), Vec2Near(min, 1e-3f));
  EXPECT_THAT(glm::vec2(corners[1]), Vec2Near(glm::vec2(min.x, max.y), 1e-3f));
  EXPECT_THAT(glm::vec2(corners[2]), Vec2Near(max, 1e-3f));
  EXPECT_THAT(glm::vec2(corners[3]), Vec2Near(glm::vec2(max.x, min.y), 1e-3f));
}

TEST_P(AnchoredLayout, KeepsItsAnchoredPlaceOnTwoScreenSizes) {
  const LayoutCase& c = GetParam();
  GameObject* canvasGo = MakeCanvas();
  auto* canvas = canvasGo->GetComponent<engine::Canvas>();
  GameObject* go = MakeElement("Element", canvasGo, c.layout);
  auto& rt = *go->GetComponent<RectTransform>();
  if (c.offsetMin != glm::vec2(0) || c.offsetMax != glm::vec2(0)) {
    rt.SetOffsetMin(c.offsetMin);
    rt.SetOffsetMax(c.offsetMax);
  }
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), kHalf.scale);
  EXPECT_EQ(canvasGo->GetComponent<RectTransform>()->rect().size(), kHalf.canvasSize);
  ExpectCorners(rt, c.halfMin, c.halfMax, "540 x 960");
  EXPECT_THAT(rt.anchoredPosition(), Vec2Near(c.anchoredPosition, 1e-3f));

  engine::Device::SetScreenSize(kTall.width, kTall.height);
  canvas->Refresh();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), kTall.scale);
  EXPECT_EQ(canvasGo->GetComponent<RectTransform>()->rect().size(), kTall.canvasSize);
  ExpectCorners(rt, c.tallMin, c.tallMax, "1080 x 2400");
  EXPECT_THAT(rt.anchoredPosition(), Vec2Near(c.anchoredPosition, 1e-3f));
  if (c.offsetMin != glm::vec2(0)) {
    EXPECT_THAT(rt.offsetMin(), Vec2Near(c.offsetMin, 1e-3f));
    EXPECT_THAT(rt.offsetMax(), Vec2Near(c.offsetMax, 1e-3f));
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, AnchoredLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UITest, AChildOfAStretchedPanelFollowsItsParentsResize) {
  GameObject* canvasGo = MakeCanvas();
  GameObject* panel = MakeElement("Panel", canvasGo, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // Hangs 10 units inside the panel's top-left corner.
  GameObject* badge = MakeElement("Badge", panel, {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {40, 40}});
  auto& rt = *badge->GetComponent<RectTransform>();
  EXPECT_THAT(glm::vec2(rt.GetWorldCorners()[1]), Vec2Near(glm::vec2(5, 955), 1e-3f));
  engine::Device::SetScreenSize(kTall.width, kTall.height);
  canvasGo->GetComponent<engine::Canvas>()->Refresh();
  EXPECT_THAT(glm::vec2(rt.GetWorldCorners()[1]), Vec2Near(glm::vec2(10, 2390), 1e-3f));
  // The Transform was moved with it, for code that reads it directly.
  EXPECT_THAT(glm::vec2(badge->transform().localPosition()), Vec2Near(glm::vec2(-530, 1190), 1e-3f));
}

TEST_F(UITest, MovingTheTransformMovesTheAnchoredPosition) {
  // Tweens and shakes move the Transform; the layout reads the result.
  GameObject* canvasGo = MakeCanvas();
  GameObject* go = MakeElement("Knob", canvasGo, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {50, 50}});
  auto& rt = *go->GetComponent<RectTransform>();
  // The canvas centre is the parent's origin; the lower-left anchor is at (-540, -960).
  EXPECT_THAT(glm::vec2(rt.localPosition()), Vec2Near(glm::vec2(-440, -760), 1e-3f));
  go->transform().SetLocalPosition({-540, -960, 0});
  EXPECT_THAT(rt.anchoredPosition(), Vec2Near(glm::vec2(0, 0), 1e-3f));
  rt.SetLocalPosition({0, 0, 0});
  EXPECT_THAT(rt.anchoredPosition(), Vec2Near(glm::vec2(540, 960), 1e-3f));
}

TEST_F(UITest, ScaleAndPivotChangesShowInTheWorldCorners) {
  GameObject* canvasGo = MakeCanvas();
  GameObject* content = MakeElement("Content", canvasGo, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
  content->transform().SetLocalScale(glm::vec3(1.1f));  // the panel pop of an open animation
  auto corners = content->GetComponent<RectTransform>()->GetWorldCorners();
  EXPECT_THAT(glm::vec2(corners[0]), Vec2Near(glm::vec2(270 - 110, 480 - 55), 1e-3f));
  EXPECT_THAT(glm::vec2(corners[2]), Vec2Near(glm::vec2(270 + 110, 480 + 55), 1e-3f));

  content->transform().SetLocalScale(glm::vec3(1.0f));
  auto& rt = *content->GetComponent<RectTransform>();
  rt.SetPivot({0, 0});  // the anchored position now places the lower-left corner
  corners = rt.GetWorldCorners();
  EXPECT_THAT(glm::vec2(corners[0]), Vec2Near(glm::vec2(270, 480), 1e-3f));
}

TEST_F(UITest, SetNativeSizeTakesTheSpritesPixelSize) {
  GameObject* canvasGo = MakeCanvas();
  GameObject* go = MakeElement("Icon", canvasGo, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = engine::Sprite::Create("icon", 64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
  ASSERT_TRUE(image->sprite);
  image->SetNativeSize();
  const auto& rt = *go->GetComponent<RectTransform>();
  EXPECT_EQ(rt.rect().size(), glm::vec2(64, 32));
  EXPECT_EQ(rt.anchorMax(), rt.anchorMin());
}

TEST_F(UITest, SpritesNeedAPixelBufferOfTheirSize) {
  EXPECT_FALSE(engine::Sprite::Create("bad", 4, 4, std::vector<std::uint8_t>(4 * 4 * 3)));
  EXPECT_FALSE(engine::Sprite::Create("empty", 0, 4, {}));
}

TEST_F(UITest, ElementsAreCollectedParentFirstInChildOrderWithOpacityMultipliedDown) {
  GameObject* canvasGo = MakeCanvas();
  GameObject* panel = MakeImage("Panel", canvasGo, {0, 0}, {500, 500});
  panel->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  GameObject* row = MakeElement("Row", panel, {});
  row->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  GameObject* a = MakeImage("A", row, {0, 0}, {10, 10});
  a->GetComponent<engine::Image>()->color.a = 0.8f;
  GameObject* b = MakeImage("B", row, {0, 0}, {10, 10});
  GameObject* loose = MakeImage("Loose", panel, {0, 0}, {10, 10});
  auto* own = loose->AddComponent<engine::CanvasGroup>();
  own->alpha = 0.9f;
  own->ignoreParentGroups = true;
  GameObject* last = MakeImage("Last", canvasGo, {0, 0}, {10, 10});

  std::vector<engine::Canvas::Element> elements;
  canvasGo->GetComponent<engine::Canvas>()->CollectElements(elements);
  std::vector<std::string> order;
  std::vector<float> alphas;
  for (const auto& e : elements) {
    order.push_back(e.graphic->gameObject().name);
    alphas.push_back(e.groupAlpha * e.graphic->drawColor().a);
  }
  EXPECT_THAT(order, ::testing::ElementsAre("Panel", "A", "B", "Loose", "Last"));
  EXPECT_THAT(alphas, ::testing::Pointwise(::testing::FloatNear(1e-6f), std::vector<float>{0.5f, 0.2f, 0.25f, 0.9f, 1.0f}));
  (void)a;
  (void)b;
  (void)last;
}

TEST_F(UITest, CanvasScalerBlendsWidthAndHeightMatching) {
  engine::CanvasScaler scaler;
  // Twice the reference width and half its height: the log-space blend meets at 1.
  const glm::vec2 wide{2160, 960};
  scaler.matchWidthOrHeight = 0.0f;
  EXPECT_FLOAT_EQ(scaler.ScaleFor(wide), 2.0f);
  scaler.matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(scaler.ScaleFor(wide), 0.5f);
  scaler.matchWidthOrHeight = 0.5f;
  EXPECT_FLOAT_EQ(scaler.ScaleFor(wide), 1.0f);
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 3.0f;
  EXPECT_FLOAT_EQ(scaler.ScaleFor(wide), 3.0f);
}

// A canvas covers the screen at its scaler's scale, refreshed whenever the screen or the scale
// changes: with no scaler or a disabled one at one pixel per unit, and whatever pivot, turn
// or scale its object was authored with.
TEST_F(UITest, ACanvasCoversTheScreenAtItsScalersScale) {
  struct Row {
    const char* what;
    glm::ivec2 screen;                     // when the canvas is made
    engine::GameObject* (*make)();
    void (*change)(engine::GameObject& canvas);
    glm::ivec2 screenAfter;                // when it is refreshed after the change
    float scale;                           // expected then
  };
  const Row rows[] = {
      {"no scaler, the screen resized", {540, 960},
       [] {
         engine::GameObject* go = engine::GameObject::Create("Canvas");
         go->AddComponent<engine::Canvas>();
         return go;
       },
       [](engine::GameObject&) {}, {720, 1280}, 1.0f},
      {"a disabled scaler", {540, 960}, [] { return MakeCanvas(); },
       [](engine::GameObject& c) { c.GetComponent<engine::CanvasScaler>()->SetEnabled(false); }, {540, 960}, 1.0f},
      {"the scaler's match moved to the height on a wide screen", {1080, 960}, [] { return MakeCanvas(0.0f); },
       [](engine::GameObject& c) { c.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f; }, {1080, 960},
       0.5f},
      {"authored with its pivot in a corner", {540, 960},
       [] {
         engine::GameObject* go = engine::GameObject::Create("Canvas");
         engine::RequireRectTransform(*go).SetPivot({0.0f, 0.0f});
         go->AddComponent<engine::Canvas>();
         return go;
       },
       [](engine::GameObject&) {}, {540, 960}, 1.0f},
      {"authored turned and scaled", {540, 960},
       [] {
         engine::GameObject* go = engine::GameObject::Create("Canvas");
         go->transform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0.0f, 0.0f, 1.0f)));
         go->transform().SetLocalScale(glm::vec3(3.0f));
         go->AddComponent<engine::Canvas>();
         return go;
       },
       [](engine::GameObject&) {}, {540, 960}, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    engine::Device::SetScreenSize(row.screen.x, row.screen.y);
    engine::GameObject* go = row.make();
    row.change(*go);
    engine::Device::SetScreenSize(row.screenAfter.x, row.screenAfter.y);
    auto* canvas = go->GetComponent<engine::Canvas>();
    canvas->Refresh();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), row.scale);
    ExpectCorners(*go->GetComponent<RectTransform>(), {0, 0}, glm::vec2(row.screenAfter), "after the change");
  }
}

// Expand keeps the whole reference on screen: the canvas grows in the direction the screen is
// longer than the reference's shape.
TEST_F(UITest, CanvasScalerExpandNeverMakesTheCanvasSmallerThanTheReference) {
  engine::CanvasScaler scaler;
  scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
  struct Row {
    glm::vec2 screen;
    glm::vec2 canvas;  // in canvas units
  };
  for (const Row& row : {Row{{1080, 2340}, {1080, 2340}}, Row{{720, 1280}, {1080, 1920}},
                         Row{{1536, 2048}, {1440, 1920}}, Row{{2160, 1920}, {2160, 1920}}}) {
    const float scale = scaler.ScaleFor(row.screen);
    EXPECT_NEAR(row.screen.x / scale, row.canvas.x, 0.01f) << row.screen.x << "x" << row.screen.y;
    EXPECT_NEAR(row.screen.y / scale, row.canvas.y, 0.01f) << row.screen.x << "x" << row.screen.y;
  }
}

}  // namespace

namespace {

// A 600-unit-wide panel in the middle of the canvas; its children are 100 x 50 and 50 x 80,
// with an inactive child and one being destroyed between them, which take no place. Corners
// below are screen pixels of each child's top-left corner, worked out by hand.
struct GroupCase {
  const char* name;
  bool horizontal;
  float panelHeight;
  engine::TextAnchor alignment;
  glm::vec2 firstTopLeft, secondTopLeft;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class LayoutGroups : public UITest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(LayoutGroups, PlaceTheChildrenInOrderWithPaddingAndSpacing) {
  const GroupCase& c = GetParam();
  GameObject* canvasGo = MakeCanvas();
  GameObject* panel = MakeElement("Panel", canvasGo, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, c.panelHeight}});
  engine::LayoutGroup* group = c.horizontal ? static_cast<engine::LayoutGroup*>(panel->AddComponent<engine::HorizontalLayoutGroup>())
                                            : panel->AddComponent<engine::VerticalLayoutGroup>();
  group->padding = {10, 0, 5, 0};
  group->spacing = 20;
  group->childAlignment = c.alignment;
  GameObject* first = MakeImage("First", panel, {0, 0}, {100, 50});
  MakeImage("Hidden", panel, {0, 0}, {300, 300})->SetActive(false);
  engine::Destroy(MakeImage("Leaving", panel, {0, 0}, {300, 300}));
  // A stretched child keeps the size it had when the group takes it over.
  GameObject* second = MakeElement("Second", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {50 - 600, 80 - c.panelHeight}});

  std::vector<engine::Canvas::Element> drawn;
  canvasGo->GetComponent<engine::Canvas>()->CollectElements(drawn);  // the canvas lays out as it collects
  EXPECT_THAT(glm::vec2(first->GetComponent<RectTransform>()->GetWorldCorners()[1]), Vec2Near(c.firstTopLeft, 1e-3f));
  EXPECT_THAT(glm::vec2(second->GetComponent<RectTransform>()->GetWorldCorners()[1]), Vec2Near(c.secondTopLeft, 1e-3f));
  EXPECT_EQ(second->GetComponent<RectTransform>()->rect().size(), glm::vec2(50, 80));
}

INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutGroups,
    ::testing::Values(GroupCase{"RowUpperLeft", true, 100, engine::TextAnchor::UpperLeft, {125, 502.5f}, {185, 502.5f}},
                      GroupCase{"RowMiddleCenter", true, 100, engine::TextAnchor::MiddleCenter, {230, 491.25f}, {290, 498.75f}},
                      GroupCase{"ColumnLowerRight", false, 400, engine::TextAnchor::LowerRight, {370, 455}, {395, 420}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
