// The small widgets: the life bar's fills and shake, the notch rule, the language image, the
// frame counter and the button animation triggers.
#include "tests/game/core/CoreTestWorld.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "ui/widgets/GameFps.h"
#include "ui/widgets/LangIma.h"
#include "ui/widgets/LifeBarUI.h"
#include "ui/widgets/UI_anim_Bt.h"
#include "ui/widgets/WidgetComponents.h"
#include "ui/widgets/XAdaptor.h"

#include <optional>

namespace {

using coretest::CoreWorld;
using engine::GameObject;

// A power of two, so the step is exact in floating point: n frames last n / 64 s, and 40 frames
// are 0.625 s.
constexpr float kDt = 1.0f / 64.0f;

// Runs n whole engine frames, so components and running animations advance together.
void Frames(int n) {
  for (int i = 0; i < n; ++i) engine::Engine::Step(kDt);
}

// The function-local static runs its initializer once per process, however many fixtures call
// this. The comma expression only supplies a value to store.
void RegisterWidgetsOnce() {
  static const bool registered = (RegisterWidgetComponents(), true);
  (void)registered;
}

// Gives each test a fresh life bar built from its template, with one frame already run. The bar
// pointer does not own the object, and a missing reference stops the test here rather than
// crashing in its body.
class LifeBar : public CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    RegisterWidgetsOnce();
    const auto t = engine::Resources::Load<engine::Template>("templates/ui/LifeBar");
    ASSERT_NE(t, nullptr);
    bar = engine::Instantiate(*t)->GetComponent<LifeBarUI>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->allUI && bar->bar_write && bar->bar_slow) << "the template sets every reference";
    Frames(1);
  }
  LifeBarUI* bar = nullptr;
};

// The argument's type picks the overload: a bool sets the bar up for a side, a float sets the
// share of life shown.
TEST_F(LifeBar, SetUpIsFullAndColouredBySide) {
  // The third value goes back to the first, so the colour has to change in both directions on the
  // same bar.
  for (const bool enemy : {true, false, true}) {
    // The bar is drained and its trailing fill given 0.625 s to follow, so the full values checked
    // below come from the new set-up and not from an untouched bar.
    bar->SetUIState(0.3f);
    Frames(40);
    bar->SetUIState(enemy);
    EXPECT_EQ(bar->value, 1.0f);
    EXPECT_EQ(bar->value_slow, 1.0f);
    EXPECT_EQ(bar->bar_write->fillAmount, 1.0f);
    EXPECT_EQ(bar->bar_slow->fillAmount, 1.0f);
    EXPECT_EQ(bar->bar_write->color, enemy ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
  }
}

// The second hit lands while the trailing fill is still on its way to the first value, so two
// animations are in play on one fill.
TEST_F(LifeBar, TwoQuickHitsFillAtOnceAndTheTrailingFillEndsOnTheLastValue) {
  bar->SetUIState(false);
  bar->SetUIState(0.8f);
  EXPECT_FLOAT_EQ(bar->bar_write->fillAmount, 0.8f) << "at once";
  EXPECT_FLOAT_EQ(bar->bar_slow->fillAmount, 1.0f) << "the trailing fill has not moved yet";
  // 6 frames are 0.094 s, part of the way through the animation, so the fill must lie strictly
  // between 0.8 and 1.
  Frames(6);
  const float between = bar->bar_slow->fillAmount;
  EXPECT_LT(between, 1.0f);
  EXPECT_GT(between, 0.8f);
  bar->SetUIState(0.5f);
  EXPECT_FLOAT_EQ(bar->bar_write->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(bar->value, 0.5f);
  // The minimum over all frames shows a dip that a check of the end value alone would miss. The
  // 1e-5 allows for rounding.
  float lowest = 1.0f;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    EXPECT_GE(bar->bar_slow->fillAmount, 0.5f - 1e-5f) << "never below the life shown";
    lowest = std::min(lowest, bar->bar_slow->fillAmount);
  }
  EXPECT_FLOAT_EQ(bar->value_slow, 0.5f);
  EXPECT_FLOAT_EQ(bar->bar_slow->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(lowest, 0.5f);
}

// The second change comes just before the first animation ends, so the end of the first must not
// leave its own 0.9 as the final value.
TEST_F(LifeBar, EarlierTrailingAnimationEndsOnTheCurrentValue) {
  bar->SetUIState(false);
  bar->SetUIState(0.9f);
  Frames(25);          // 0.39 s: the first animation is near its end
  bar->SetUIState(0.2f);
  Frames(8);           // the first one has ended by now
  EXPECT_LE(bar->value_slow, 0.9f);
  // Another 0.625 s lets the second animation run out, after which only the current value may
  // stand.
  Frames(40);
  EXPECT_FLOAT_EQ(bar->value_slow, 0.2f);
  EXPECT_FLOAT_EQ(bar->bar_slow->fillAmount, 0.2f);
}

TEST_F(LifeBar, EveryChangeShakesTheBarWhichSettlesBackAtRest) {
  bar->SetUIState(true);
  // A fixed seed makes the random numbers repeat from run to run, so the distance measured below
  // does not vary by chance.
  engine::Random::InitState(3);
  bar->SetUIState(0.7f);
  float furthest = 0.0f;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    // The furthest point of six frames is kept, because the bar may pass near its rest position in
    // any single one.
    furthest = std::max(furthest, glm::length(bar->allUI->localPosition()));
  }
  EXPECT_GT(furthest, 1.0f) << "strength 10";
  bar->SetUIState(0.6f);  // a new change restarts the shake
  // 20 frames are 0.31 s, longer than the 0.2 s that the shake and the return take together.
  Frames(20);             // 0.1 s shake, 0.1 s back to rest
  EXPECT_LT(glm::length(bar->allUI->localPosition()), 1e-3f);
}

// One device and the answer expected for it; the size counts only where the model does not settle
// the matter.
struct NotchCase {
  const char* model;
  int width, height;
  bool notch;
};

TEST(Notch, RuleFollowsTheModelThenTheScreenShape) {
  // Sizes are width by height. 750 x 1334 has a ratio of 1.78 and 1125 x 2436 one of 2.17, so a
  // pair of rows with one model and both sizes shows whether the screen is consulted. On 1080 wide
  // the limit lies at 2106 / 1080 = 1.95, which itself still counts as no notch.
  const NotchCase cases[] = {
      {"iPhone12,8", 750, 1334, false},  {"iPhone12,8", 1080, 2340, false},  // major 12: the minor decides alone
      {"iPhone12,1", 750, 1334, true},   {"iPhone10,3", 750, 1334, true},   {"iPhone10,6", 750, 1334, true},
      {"iPhone13,2", 750, 1334, true},   {"iPhone14,7", 750, 1334, true},   {"iPhone11,8", 750, 1334, true},
      {"iPhone9,1", 750, 1334, false},   {"iPhone9,1", 1125, 2436, true},    // falls back to the screen
      {"iPhone10,1", 750, 1334, false},  {"iPhone10,1", 1125, 2436, true},
      {"iPhoneX,1", 1125, 2436, true},   {"iPhoneX,1", 750, 1334, false},    // first piece not a number
      {"iPhone12", 750, 1334, false},    {"iPhone 12, 1", 750, 1334, true},  // white space around numbers reads
      {"Pixel 7", 1080, 2400, true},     {"Pixel 7", 1080, 1920, false},     // Android: the screen alone
      {"SM-G991B", 1080, 2340, true},    {"SM-G991B", 1080, 2106, false},    // 1.95 exactly has no notch
      {"", 1080, 2340, true},
  };
  for (const NotchCase& c : cases)
    EXPECT_EQ(XAdaptor::HasNotch(c.model, c.width, c.height), c.notch) << c.model << " " << c.width << "x" << c.height;
}

// For widgets that depend on the device or the overlay. Both hold global state, which is put back
// after each test so that the next one does not inherit it.
class Widgets : public CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    RegisterWidgetsOnce();
  }
  void TearDown() override {
    engine::Device::ResetOverrides();
    // The presenter set by a test may capture that test's locals by reference. They are gone by
    // now, so it must be removed before anything can call it.
    engine::Overlay::SetPresenter(nullptr);
    CoreWorld::TearDown();
  }
};

// The screen size is the same in both passes, so the model alone makes the difference.
TEST_F(Widgets, XAdaptorLowersTheTopEdgeOnANotchedScreenOnly) {
  for (const bool notch : {true, false}) {
    engine::Device::SetDeviceModel(notch ? "iPhone10,3" : "iPhone9,1");
    engine::Device::SetScreenSize(750, 1334);
    const engine::Template t(nlohmann::json::parse(R"({"name": "Top", "components": [
        {"type": "RectTransform", "stretch": true, "offsetMax": [12, -5]}, {"type": "XAdaptor", "OffsetY": 80}]})"),
                             "top.json");
    GameObject* top = engine::Instantiate(t);
    auto* rect = top->GetComponent<engine::RectTransform>();
    // No frame runs between Instantiate and these checks, so the adaptor must have moved the edge
    // by the time Instantiate returns.
    EXPECT_EQ(top->GetComponent<XAdaptor>()->IsIphoneX(), notch);
    // Only y is replaced, by -OffsetY; x keeps the template's 12. Without a notch the template's
    // -5 stays as well.
    EXPECT_EQ(rect->offsetMax(), notch ? glm::vec2(12, -80) : glm::vec2(12, -5));
  }
}

// The safe area: a tall phone's shape gives a top inset (the notch rule's screens), and an inset
// the platform reports makes the offset at least that deep, in canvas units.
TEST_F(Widgets, XAdaptorTakesTheSafeAreaInsetWhenItIsDeeperThanItsOffset) {
  engine::Device::SetDeviceModel("Pixel");
  struct Row {
    int width, height;
    std::optional<engine::SafeAreaInsets> reported;
    float offset;  // the top edge's distance below its anchor, canvas units (0: none)
  };
  // Expand takes the smaller of the two axis scales. Row one: scale 1, and 6 % of 1080 is 64.8,
  // just under the OffsetY of 65, which wins. Row four: min(540 / 1080, 1170 / 1920) = 0.5, so 60
  // px become 120 units, deeper than 65.
  const std::vector<Row> rows = {
      {1080, 2340, std::nullopt, 65.0f},                      // the shape's 6 % of the width
      {1080, 1920, std::nullopt, 0.0f},                       // 16:9: no notch
      {1080, 1920, engine::SafeAreaInsets{0, 0, 40, 0}, 65.0f},  // a camera hole on 16:9: OffsetY
      {540, 1170, engine::SafeAreaInsets{0, 0, 60, 0}, 120.0f},  // 60 px at half scale
  };
  for (const Row& row : rows) {
    // Clears the inset reported by the row before, which would otherwise carry over into rows that
    // report none.
    engine::Device::ResetOverrides();
    engine::Device::SetDeviceModel("Pixel");
    engine::Device::SetScreenSize(row.width, row.height);
    if (row.reported) engine::Device::SetSafeAreaInsets(*row.reported);
    const engine::Template t(nlohmann::json::parse(R"({"name": "Canvas", "components": [
        {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "screenMatchMode": "Expand"}],
        "children": [{"name": "Top", "components": [{"type": "RectTransform", "stretch": true},
                                                    {"type": "XAdaptor", "OffsetY": 65}]}]})"),
                             "canvas.json");
    GameObject* canvas = engine::Instantiate(t);
    auto* rect = canvas->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>();
    // Lowering the top edge makes offsetMax.y negative, hence the sign change before comparing
    // with a distance.
    EXPECT_FLOAT_EQ(-rect->offsetMax().y, row.offset) << row.width << "x" << row.height;
    engine::Destroy(canvas);
  }
  engine::Device::ResetOverrides();
}

TEST_F(Widgets, LangImaShowsTheLanguagesSpriteAtItsNativeSize) {
  // Four bytes for each pixel. The two sprites differ in size, so sizeDelta also tells which one
  // was applied.
  const auto cn = engine::Sprite::Create("cn", 10, 20, std::vector<std::uint8_t>(10 * 20 * 4, 255));
  const auto en = engine::Sprite::Create("en", 30, 40, std::vector<std::uint8_t>(30 * 40 * 4, 255));
  for (const char* language : {"English", "Chinese"}) {
    ASSERT_TRUE(engine::Localization::SetLanguage(language));
    GameObject* label = GameObject::Create("Title");
    label->AddComponent<engine::RectTransform>();
    auto* image = label->AddComponent<engine::Image>();
    auto* lang = label->AddComponent<LangIma>();
    lang->CNIma = cn;
    lang->ENIma = en;
    // The sprites are assigned before this first frame, by whose end the widget has found the
    // Image beside it and applied the language's sprite.
    Frames(1);
    const bool english = std::string(language) == "English";
    EXPECT_EQ(lang->ima.get(), image);
    EXPECT_EQ(image->sprite, english ? en : cn);
    EXPECT_EQ(label->GetComponent<engine::RectTransform>()->sizeDelta(), english ? glm::vec2(30, 40) : glm::vec2(10, 20));
  }
}

TEST_F(Widgets, FrameCounterSamplesEveryHalfSecondOfRealTime) {
  float now = 0.0f;
  auto* fps = GameObject::Create("Fps")->AddComponent<GameFps>();
  // The test supplies the clock and calls Update itself, so no real time enters the result.
  fps->realtime = [&now] { return now; };
  // A steady 60 frames per second.
  for (int frame = 1; frame <= 61; ++frame) {
    // Computed from the frame number rather than added up, which keeps rounding errors from piling
    // up near the sample times.
    now = static_cast<float>(frame) / 60.0f;
    fps->Update();
  }
  // Frame 61, at 1.017 s, is the first past the 1.0 s mark and closes a sample of 30 frames: 30 /
  // 0.5 s = 60.
  EXPECT_EQ(fps->Fps, 60);
  // FIxeFps holds the time at which the next sample is due and moves on by 0.5 s with each sample.
  EXPECT_FLOAT_EQ(fps->FIxeFps, 1.5f);
  // After a 2 s pause, the following frames each take one of the missed samples.
  now += 2.0f;
  // The clock now reads 3.017 s, past all four of these due times. Each Update takes a single
  // sample, so catching up needs four frames.
  for (const float due : {1.5f, 2.0f, 2.5f, 3.0f}) {
    EXPECT_FLOAT_EQ(fps->FIxeFps, due);
    now += 1.0f / 60.0f;
    fps->Update();
    EXPECT_EQ(fps->Fps, 2) << "one frame in the sample: 1 / 0.5 s";
    // deteTimes counts the frames of the current sample and starts again at 0 once the sample is
    // taken.
    EXPECT_EQ(fps->deteTimes, 0.0f);
  }
  now += 1.0f / 60.0f;  // caught up (3.5 s is still ahead): this frame only counts
  fps->Update();
  EXPECT_FLOAT_EQ(fps->FIxeFps, 3.5f);
  EXPECT_EQ(fps->deteTimes, 1.0f);
}

TEST_F(Widgets, FrameCounterDrawsBlackSize40AtTheTopRightAndRestoresTheOverlay) {
  engine::Device::SetScreenSize(540, 960);
  std::vector<engine::Overlay::LabelCommand> labels;
  // The labels are copied out, since the frame is only lent to the presenter for the call.
  engine::Overlay::SetPresenter([&](const engine::Overlay::Frame& f) { labels = f.labels; });
  auto* fps = GameObject::Create("Fps")->AddComponent<GameFps>();
  // The clock stands still at 0, so no sample falls due and the 58 set below is what gets drawn.
  fps->realtime = [] { return 0.0f; };
  fps->Fps = 58;
  const glm::vec4 colour{0.2f, 0.4f, 0.6f, 1.0f};
  // Distinct values set in advance, so that the checks at the end can tell whether the counter put
  // them back.
  engine::Overlay::color = colour;
  engine::Overlay::fontSize = 16;
  Frames(1);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "58");
  // 540 - 60 = 480: the box starts 60 px from the right edge and, being 200 wide, reaches past it.
  EXPECT_EQ(labels[0].rect.x, 480.0f);
  EXPECT_EQ(labels[0].rect.y, 0.0f);
  EXPECT_EQ(labels[0].rect.width, 200.0f);
  EXPECT_EQ(labels[0].rect.height, 200.0f);
  EXPECT_EQ(labels[0].color, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(labels[0].fontSize, 40);
  EXPECT_EQ(engine::Overlay::color, colour);
  EXPECT_EQ(engine::Overlay::fontSize, 16);
}

TEST_F(Widgets, ButtonAnimationFiresPressedAndNormal) {
  // The controller has both triggers but no transition that would consume them, so a fired trigger
  // stays set and GetBool can read it.
  auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [ { "name": "Pressed", "type": "Trigger" }, { "name": "Normal", "type": "Trigger" } ],
      "clips": [ { "name": "idle", "duration": 1, "loop": true } ],
      "defaultState": "Idle", "states": [ { "name": "Idle", "clip": "idle" } ] })"),
                                                         "button-controller");
  GameObject* button = GameObject::Create("Button");
  auto* animator = button->AddComponent<engine::Animator>();
  animator->SetController(controller);
  auto* anim = button->AddComponent<UI_anim_Bt>();
  Frames(1);
  ASSERT_EQ(anim->anim.get(), animator);
  engine::PointerEventData event;
  anim->OnPointerDown(event);
  EXPECT_TRUE(animator->GetBool("Pressed"));
  EXPECT_FALSE(animator->GetBool("Normal"));
  anim->OnPointerUp(event);
  EXPECT_TRUE(animator->GetBool("Normal"));
}

}  // namespace
