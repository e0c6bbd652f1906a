#pragma once
// Rendering tests draw off screen (the test environment selects SDL's offscreen driver) into
// a 540 x 960 portrait surface, the size of the game's window.
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

/// Keeps the GL driver loaded for the rest of the process (see SanitizerDefaults.cpp).
void PinGraphicsLibraries();

/// CTest runs the off-screen tests twice, the second time (tests named "gles.*") with
/// ARENA_TEST_GLES=1: on the OpenGL ES 3.0 context a phone gives.
inline bool TestContextIsGles() {
  const char* setting = std::getenv("ARENA_TEST_GLES");
  return setting && std::string(setting) == "1";
}

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override {
    engine::Engine::Reset();
    engine::EventSystem::current().Clear();
    engine::RegisterUIComponents();
    engine::RegisterRenderComponents();
    ASSERT_TRUE(window.Open({.headless = true, .width = kWidth, .height = kHeight})) << window.error();
    PinGraphicsLibraries();
    if (TestContextIsGles()) {  // the phone's context instead
      window.Close();
      ASSERT_TRUE(window.Open({.headless = true, .width = kWidth, .height = kHeight, .gles = true})) << window.error();
    }
    ASSERT_EQ(engine::gl::IsES(), TestContextIsGles()) << "the context is not the one asked for";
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

  engine::Window window;
};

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
