/*
 * Checks, by stepping frames or killing by target, that UI tweens reach their end values, belong
 * to the component they animate and end with it.
 */
#include "UITestSupport.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

using engine::GameObject;

namespace {

class UITweensTest : public UITest {
 protected:
  void SetUp() override {
    engine::TweenManager::Instance();  // joins the frame loop
    UITest::SetUp();
  }
};

TEST_F(UITweensTest, DOFadeTakesAGroupToItsAlphaOverTheDuration) {
  GameObject* panel = MakeElement("Panel", MakeCanvas(), {});
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.0f;
  engine::DOFade(*group, 1.0f, 0.25f).SetEase(engine::Ease::Linear);
  // Each frame is 1/64 s, exact in binary, so 8 frames are half of 0.25 s and linear easing gives
  // 0.5; 8 more land on the end.
  Frames(8);  // 0.125 s
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  Frames(8);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FALSE(engine::DOTween::IsTweening(group));
}

TEST_F(UITweensTest, UITweensTargetTheirComponent) {
  GameObject* go = MakeImage("Bar", MakeCanvas(), {0, 0}, {100, 10});
  auto* image = go->GetComponent<engine::Image>();
  auto* group = go->AddComponent<engine::CanvasGroup>();
  engine::DOFillAmount(*image, 2.0f, 1.0f);  // clamped to a full bar
  engine::DOFade(*image, 0.0f, 1.0f);
  engine::DOFade(*group, 0.0f, 1.0f);
  // No frame has run yet, so the end values below come from completion alone.
  EXPECT_EQ(engine::DOTween::Kill(image, true), 4);  // two completed plus two killed
  EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  EXPECT_TRUE(engine::DOTween::IsTweening(group));

  // Destroying the object ends the remaining tween without touching freed memory.
  engine::Destroy(go);
  // Two frames cover only 0.03125 s of the group's 1 s fade, so it cannot have finished by itself.
  Frames(2);
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
}

}  // namespace
