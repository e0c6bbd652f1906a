#pragma once
// A portrait screen of 540 x 960 pixels with a canvas of the 1080 x 1920 reference (two canvas
// units per pixel), and a stick built as the play screen builds it: a full-screen touch area
// that catches the pointer, and under it the stick's base (the panel itself), handle and knob,
// all anchored at the bottom-left corner.
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/touch/JoysticksPanel.h"

#include <gtest/gtest.h>

class StickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Device::SetScreenSize(540, 960);
    engine::Device::SetCameraPixelSize(540, 960);
    engine::EventSystem::current().Clear();
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Device::ResetOverrides();
  }

  static engine::GameObject* Element(const char* name, engine::GameObject* parent, glm::vec2 anchored,
                                     glm::vec2 size, bool bottomLeft) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent->transform());
    auto& rt = engine::RequireRectTransform(*go);
    if (bottomLeft) {
      rt.SetAnchors({0, 0}, {0, 0});
    } else {
      rt.SetAnchors({0, 0}, {1, 1});
    }
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(anchored);
    return go;
  }

  /// Builds the stick at rest position `rest` (canvas units) with a 240-unit base.
  JoysticksPanel* BuildStick(bool floating, glm::vec2 rest = {540, 600}) {
    area = Element("TouchArea", canvas, {0, 0}, {0, 0}, false);
    area->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    engine::GameObject* base = Element("Stick", area, rest, {240, 240}, true);
    // In fixed mode the stick's own graphic takes the press.
    base->AddComponent<engine::Image>()->raycastTarget = !floating;
    engine::GameObject* handle = Element("Handle", area, rest, {60, 60}, true);
    engine::GameObject* knob = Element("Knob", area, rest, {100, 100}, true);
    auto* stick = base->AddComponent<JoysticksPanel>();
    stick->isMove = floating;
    stick->rectTransform = &engine::RequireRectTransform(*base);
    stick->handlerbarRect = &engine::RequireRectTransform(*handle);
    stick->barRect = &engine::RequireRectTransform(*knob);
    stick->mainCanvas = &engine::RequireRectTransform(*canvas);
    Frame();  // Start
    return stick;
  }

  static void Frame() { engine::Engine::Step(1.0f / 64.0f); }
  /// Screen pixels of a canvas point (bottom-left origin).
  static glm::vec2 Pixels(glm::vec2 canvasUnits) { return canvasUnits * 0.5f; }

  engine::EventSystem& events = engine::EventSystem::current();
  engine::GameObject* canvas = nullptr;
  engine::GameObject* area = nullptr;
};
