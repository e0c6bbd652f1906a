#pragma once
// Rendering tests draw off screen (the test environment selects SDL's offscreen driver) into
// a 540 x 960 portrait surface, the size of the game's window.
#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

/// Keeps the GL driver loaded for the rest of the process (see SanitizerDefaults.cpp).
void PinGraphicsLibraries();

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override {
    engine::Engine::Reset();
    engine::EventSystem::current().Clear();
    engine::RegisterUIComponents();
    engine::RegisterRenderComponents();
    engine::RegisterParticleSystem();
    ASSERT_TRUE(window.Open({.headless = true, .width = kWidth, .height = kHeight})) << window.error();
    PinGraphicsLibraries();
    std::string error;
    ASSERT_TRUE(engine::Renderer::Instance().Attach(window, error)) << error;
  }
  void TearDown() override {
    engine::Engine::Reset();
    window.Close();  // detaches the renderer first
    engine::Device::ResetOverrides();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 60.0f);
  }
  static engine::PixelImage Shot() { return engine::Renderer::Instance().ReadPixels(); }
  // A screen point (bottom-left origin) as a pixel of the image (top row first).
  static glm::u8vec4 PixelAt(const engine::PixelImage& image, glm::vec2 screen) {
    const int x = static_cast<int>(screen.x), y = image.height - 1 - static_cast<int>(screen.y);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
      ADD_FAILURE() << "point (" << screen.x << ", " << screen.y << ") is off the screen";
      return {};
    }
    return image.At(x, y);
  }

  // A main camera at `position` turned by `euler` degrees.
  static engine::Camera* PlaceCamera(glm::vec3 position, glm::vec3 euler) {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    return go->AddComponent<engine::Camera>();
  }
  // A flat shape of `color` at `position`.
  static engine::MeshRenderer* Shape(const char* name, engine::PrimitiveType shape, glm::vec3 position, glm::vec3 size,
                                     glm::vec4 color) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->size = size;
    r->materials[0].color = color;
    return r;
  }
  // What the scene shader makes of an opaque `color` on a face turned to `normal`.
  static glm::vec4 Lit(glm::vec4 color, glm::vec3 normal) {
    const engine::Lighting& light = engine::Renderer::Instance().lighting;
    const float diffuse = std::max(glm::dot(glm::normalize(normal), -glm::normalize(light.direction)), 0.0f);
    return glm::vec4(glm::vec3(color) * std::min(light.ambient + diffuse * light.intensity, 1.0f), color.a);
  }
  static glm::vec2 ScreenOf(glm::vec3 world) { return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world)); }

  engine::Window window;
};

// A pixel as a colour in [0, 1].
inline glm::vec4 AsColor(glm::u8vec4 p) { return glm::vec4(p) / 255.0f; }

MATCHER_P2(ColorNear, expected, tolerance, "") {
  for (int i = 0; i < 3; ++i) {
    const int want = static_cast<int>(expected[i] * 255.0f + 0.5f);
    if (std::abs(static_cast<int>(arg[i]) - want) > tolerance) {
      *result_listener << "channel " << i << " is " << static_cast<int>(arg[i]) << ", expected about " << want;
      return false;
    }
  }
  return true;
}
