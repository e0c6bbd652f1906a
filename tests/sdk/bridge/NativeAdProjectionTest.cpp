// Placing the native advertisement: a canvas rectangle projected to the Java side's rectangle.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "sdk/bridge/PLVNativeAdProjection.h"

namespace Palvo {
namespace {

class NativeAdProjection : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Device::SetScreenSize(1000, 1000);
    engine::Device::SetCameraPixelSize(1000, 1000);
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Device::ResetOverrides();
  }

  static engine::RectTransform& MakeRect(glm::vec2 pivot, glm::vec2 size, glm::vec3 position) {
    engine::GameObject* go = engine::GameObject::Create("NativeAdSlot");
    engine::RectTransform& rect = engine::RequireRectTransform(*go);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    go->transform().SetPosition(position);
    return rect;
  }
};

TEST_F(NativeAdProjection, OverlayRectangleIsAlreadyInScreenPixels) {
  // Top-left at (100, 900), bottom-right at (500, 700) on a screen 1000 pixels high.
  const engine::RectTransform& rect = MakeRect({0, 0}, {400, 200}, {100, 700, 0});
  const std::optional<NativeAdRect> sent = ProjectNativeAdRect(&rect, nullptr);
  ASSERT_TRUE(sent.has_value());
  EXPECT_FLOAT_EQ(sent->left, 100);
  EXPECT_FLOAT_EQ(sent->top, 100);
  EXPECT_FLOAT_EQ(sent->width, 400);
  EXPECT_FLOAT_EQ(sent->height, 200);
}

TEST_F(NativeAdProjection, WorldRectangleGoesThroughTheCamera) {
  // A 90-degree camera 10 units in front of a 10 x 10 rectangle sees 20 x 20 units: the
  // rectangle covers the middle half of the screen.
  engine::GameObject* eye = engine::GameObject::Create("Camera");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->fieldOfView = 90.0f;
  eye->transform().SetPosition({0, 0, -10});
  const engine::RectTransform& rect = MakeRect({0.5f, 0.5f}, {10, 10}, {0, 0, 0});
  const std::optional<NativeAdRect> sent = ProjectNativeAdRect(&rect, camera);
  ASSERT_TRUE(sent.has_value());
  EXPECT_NEAR(sent->left, 250, 0.5);
  EXPECT_NEAR(sent->top, 250, 0.5);
  EXPECT_NEAR(sent->width, 500, 0.5);
  EXPECT_NEAR(sent->height, 500, 0.5);
}

TEST_F(NativeAdProjection, NoRectangleNoPlacement) {
  EXPECT_FALSE(ProjectNativeAdRect(nullptr, nullptr).has_value());
}

}  // namespace
}  // namespace Palvo
