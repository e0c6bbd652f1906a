// Every screen of the real game scene at the phone and tablet shapes the game ships for, measured
// from the scene's own rectangles (screen pixels, as the canvas lays them out): every graphic
// of a shown panel is on the screen, every touch target and text clear of the notch, every
// touch target at least 48 dp on a side and apart from its neighbours.
//
// Density: a phone is taken as 360 dp across its short side (the narrowest common width, so
// the strictest), a 4:3 tablet as 768 dp.
#include "tests/ui/support/GameSession.h"

#include "engine/core/Device.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "ui/panels/UI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Shape {
  int width, height;
  bool notch;  // the screen is taken to have a notch (the top safe-area inset is not 0)
};

struct Box {
  std::string name;
  float left, bottom, right, top;
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
};

std::string PathOf(engine::GameObject& go) {
  std::string path = go.name;
  for (engine::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

Box BoxOf(engine::GameObject& go) {
  const auto c = engine::RequireRectTransform(go).GetWorldCorners();
  return {PathOf(go), std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
          std::max(c[0].y, c[2].y)};
}

bool IsUnder(engine::GameObject& go, engine::GameObject& ancestor) {
  for (engine::Transform* t = &go.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// The buttons a finger can reach: shown, interactable and topmost at their centre.
std::vector<Box> TouchTargets(engine::GameObject& canvas) {
  std::vector<Box> targets;
  for (engine::Button* button : canvas.GetComponentsInChildren<engine::Button>()) {
    if (!button->isActiveAndEnabled() || !button->interactable) continue;
    engine::GameObject& go = button->gameObject();
    const Box box = BoxOf(go);
    engine::GameObject* hit =
        engine::EventSystem::current().RaycastTopmost({(box.left + box.right) * 0.5f, (box.bottom + box.top) * 0.5f});
    if (hit && IsUnder(*hit, go)) targets.push_back(box);
  }
  return targets;
}

float Gap(const Box& a, const Box& b) {
  const float dx = std::max({a.left - b.right, b.left - a.right, 0.0f});
  const float dy = std::max({a.bottom - b.top, b.bottom - a.top, 0.0f});
  const bool overlap = a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
  return overlap ? -1.0f : std::max(dx, dy);
}

class ScreenShapesTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapesTest, EveryScreenFitsItsTargetsAreLargeEnoughAndApartAndClearOfTheNotch) {
  const Shape shape = GetParam();
  engine::Device::SetScreenSize(shape.width, shape.height);
  engine::Device::SetCameraPixelSize(shape.width, shape.height);
  GameSession session;
  const engine::SafeAreaInsets safe = engine::Device::safeAreaInsets();
  EXPECT_EQ(safe.top > 0, shape.notch);
  const float shortSide = static_cast<float>(std::min(shape.width, shape.height));
  const float longSide = static_cast<float>(std::max(shape.width, shape.height));
  const float pixelsPerDp = shortSide / (longSide / shortSide < 1.5f ? 768.0f : 360.0f);
  const float minTarget = 48.0f * pixelsPerDp;
  const float minGap = 4.0f * pixelsPerDp;
  const float safeTop = static_cast<float>(shape.height - safe.top);

  GameManager& manager = GameSession::Manager();
  engine::GameObject& canvas = *GameSession::Find("Canvas");
  engine::GameObject* top = GameSession::Find("Canvas/Top");  // toasts and life bars follow the world
  auto measure = [&](const std::string& screen) {
    SCOPED_TRACE(screen);
    for (engine::Graphic* graphic : canvas.GetComponentsInChildren<engine::Graphic>()) {
      engine::GameObject& go = graphic->gameObject();
      if (!graphic->isActiveAndEnabled() || (top && IsUnder(go, *top))) continue;
      const Box b = BoxOf(go);
      const bool onScreen = b.left >= -1.0f && b.bottom >= -1.0f && b.right <= shape.width + 1.0f &&
                            b.top <= shape.height + 1.0f;
      EXPECT_TRUE(onScreen) << b.name << " is cut: (" << b.left << ", " << b.bottom << ") to (" << b.right << ", "
                            << b.top << ")";
      if (dynamic_cast<engine::Text*>(graphic) && !static_cast<engine::Text*>(graphic)->text.empty()) {
        EXPECT_LE(b.top, safeTop + 1.0f) << b.name << " reaches under the notch";
      }
    }
    const std::vector<Box> targets = TouchTargets(canvas);
    EXPECT_FALSE(targets.empty());
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const Box& a = targets[i];
      EXPECT_GE(std::min(a.Width(), a.Height()), minTarget - 0.5f)
          << a.name << " is " << a.Width() / pixelsPerDp << " x " << a.Height() / pixelsPerDp << " dp";
      EXPECT_LE(a.top, safeTop + 1.0f) << a.name << " reaches under the notch";
      for (std::size_t j = i + 1; j < targets.size(); ++j)
        EXPECT_GE(Gap(a, targets[j]), minGap) << a.name << " and " << targets[j].name << " touch or overlap";
    }
  };

  GameSession::Frames(60);
  measure("main page");
  // A toast over the main page covers none of its texts.
  manager.ShowToast("The ad is not ready yet, please try again later");
  GameSession::Frames(30);
  for (engine::Text* toastText : top->GetComponentsInChildren<engine::Text>()) {
    const Box toast = BoxOf(toastText->gameObject());
    for (engine::Text* text : GameSession::Find("Canvas/MainPage/Content")->GetComponentsInChildren<engine::Text>()) {
      if (text->text.empty()) continue;
      EXPECT_GE(Gap(toast, BoxOf(text->gameObject())), 0.0f)
          << "the toast covers " << PathOf(text->gameObject()) << " on the main page";
    }
  }
  ASSERT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Settings"));
  GameSession::Frames(40);
  measure("settings");
  ASSERT_TRUE(GameSession::Tap("Canvas/SettingPanel/Content/Body/Close"));
  GameSession::Frames(30);
  ASSERT_TRUE(GameSession::Tap("Canvas/MainPage/Content/Start"));
  GameSession::Frames(40);
  measure("play");
  manager.gameOverUI->ShowUI(true);
  GameSession::Frames(40);
  measure("level won");
  manager.gameOverUI->ShowUI(false);
  GameSession::Frames(40);
  measure("level lost");
  engine::Device::ResetOverrides();
}

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(PhonesAndTablets, ScreenShapesTest,
                         ::testing::Values(Shape{720, 1280, false}, Shape{1080, 1920, false}, Shape{1080, 2340, true},
                                           Shape{1080, 2400, true}, Shape{1536, 2048, false}),
                         ShapeName);

}  // namespace
