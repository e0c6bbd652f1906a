#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using engine::Camera;
using engine::GameObject;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Device::SetScreenSize(540, 960);
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Device::ResetOverrides();
  }
  // The arena's camera: above and behind the origin, looking down 30 degrees.
  static Camera* MakeCamera(const std::string& name = "Main Camera", const std::string& tag = "MainCamera") {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform().SetPosition({0, 6, -8});
    go->transform().SetEulerAngles({30, 0, 0});
    return go->AddComponent<Camera>();
  }
};

float DistanceToRay(const engine::Ray& ray, glm::vec3 p) {
  const glm::vec3 v = p - ray.origin;
  return glm::length(v - ray.direction * glm::dot(v, ray.direction));
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabledOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* plain = MakeCamera("Minimap", "Untagged");
  EXPECT_EQ(Camera::main(), plain);
  Camera* tagged = MakeCamera();
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  tagged->SetEnabled(true);
  tagged->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
}

// The main camera follows every change that can make another camera the main one.
TEST_F(CameraTest, MainFollowsTagChangesReEnablingAndDestruction) {
  Camera* first = MakeCamera("First", "Untagged");
  Camera* second = MakeCamera("Second", "Untagged");
  EXPECT_EQ(Camera::main(), first);
  second->gameObject().tag = "MainCamera";  // a plain field: seen at the next call
  EXPECT_EQ(Camera::main(), second);
  second->gameObject().tag = "Untagged";
  first->SetEnabled(false);
  first->SetEnabled(true);  // enabled again, it is still the earliest created
  EXPECT_EQ(Camera::main(), first);
  engine::DestroyImmediate(&first->gameObject());
  EXPECT_EQ(Camera::main(), second);
  engine::Destroy(second);
  engine::Engine::Step(1.0f / 64.0f);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, TheCentreRayRunsAlongTheCameraForwardFromTheNearPlane) {
  Camera* cam = MakeCamera();
  const engine::Ray ray = cam->ScreenPointToRay({270, 480, 0});
  const glm::vec3 forward = cam->transform().forward();
  EXPECT_NEAR(glm::dot(ray.direction, forward), 1.0f, 1e-6f);
  EXPECT_NEAR(glm::length(ray.origin - (cam->transform().position() + forward * cam->nearClipPlane)), 0.0f, 1e-5f);
  // Looking down 30 degrees: the ray falls 1 for every sqrt(3) forward.
  EXPECT_NEAR(ray.direction.y / ray.direction.z, -std::tan(glm::radians(30.0f)), 1e-5f);
}

TEST_F(CameraTest, ScreenPointsRunFromTheBottomLeftCornerAndZIsTheDepth) {
  GameObject* go = GameObject::Create("Cam");  // at the origin, looking along +Z
  Camera* cam = go->AddComponent<Camera>();
  const float depth = 10.0f;
  const float halfHeight = depth * std::tan(glm::radians(cam->fieldOfView * 0.5f));
  const float halfWidth = halfHeight * 540.0f / 960.0f;
  struct Row {
    glm::vec3 world;
    glm::vec3 screen;
  } rows[] = {
      {{0, 0, depth}, {270, 480, depth}},
      {{halfWidth, halfHeight, depth}, {540, 960, depth}},   // top-right corner of the view
      {{-halfWidth, -halfHeight, depth}, {0, 0, depth}},     // bottom-left corner
      {{halfWidth * 0.5f, 0, depth}, {405, 480, depth}},     // +X is to the right
  };
  for (const Row& r : rows) {
    const glm::vec3 s = cam->WorldToScreenPoint(r.world);
    EXPECT_NEAR(s.x, r.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, r.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, r.screen.z, 1e-4f);
  }
  // Behind the camera the depth is negative.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
  Camera* cam = MakeCamera();
  cam->fieldOfView = 45.0f;
  const glm::vec3 points[] = {{0, 0, 0}, {3, 1, 5}, {-4, 0.5f, 12}, {1, 2, -3}, {0, 0, 30}};
  for (const glm::vec3& p : points) {
    const glm::vec3 s = cam->WorldToScreenPoint(p);
    ASSERT_GT(s.z, 0.0f);
    const glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f) << p.x << "," << p.y << "," << p.z;
    // The ray through the point's pixel passes through the point.
    EXPECT_NEAR(DistanceToRay(cam->ScreenPointToRay(s), p), 0.0f, 1e-3f);
    const glm::vec3 v = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(DistanceToRay(cam->ViewportPointToRay(v), p), 0.0f, 1e-3f);
  }
}

TEST_F(CameraTest, TheMatricesAgreeWithTheScreenMapping) {
  // The renderer draws with these matrices; a point must land on the pixel WorldToScreenPoint says.
  Camera* cam = MakeCamera();
  engine::Device::SetCameraPixelSize(800, 600);
  const glm::vec3 p{2, 1, 4};
  const glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(p, 1);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  const glm::vec3 s = cam->WorldToScreenPoint(p);
  EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 800.0f, s.x, 1e-3f);
  EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 600.0f, s.y, 1e-3f);
  EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
  EXPECT_EQ(cam->pixelWidth(), 800);
}

}  // namespace
