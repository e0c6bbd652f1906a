#pragma once
// Canvas tests: an empty world on a portrait screen of 540 x 960 pixels (half the 1080 x 1920
// reference, so one canvas unit is half a pixel), a fresh event system, and helpers that build
// elements the way scene data would.
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

class UITest : public ::testing::Test {
 public:
  struct Layout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
  };

 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Device::SetScreenSize(540, 960);
    engine::EventSystem::current().Clear();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Device::ResetOverrides();
  }

  static engine::GameObject* MakeCanvas(float match = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create("Canvas");
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->matchWidthOrHeight = match;
    go->AddComponent<engine::Canvas>();
    return go;
  }

  static engine::GameObject* MakeElement(const std::string& name, engine::GameObject* parent, const Layout& layout) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent->transform());
    auto& rt = engine::RequireRectTransform(*go);
    rt.SetAnchors(layout.anchorMin, layout.anchorMax);
    rt.SetPivot(layout.pivot);
    rt.SetSizeDelta(layout.sizeDelta);
    rt.SetAnchoredPosition(layout.anchoredPosition);
    return go;
  }

  // An element with an image covering the rectangle centred at `centre` (canvas units from
  // the parent's centre).
  static engine::GameObject* MakeImage(const std::string& name, engine::GameObject* parent, glm::vec2 centre,
                                       glm::vec2 size) {
    engine::GameObject* go = MakeElement(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size});
    go->AddComponent<engine::Image>();
    return go;
  }

  // Screen pixels of a canvas point given from the canvas centre (540 x 960 screen, scale 0.5).
  static glm::vec2 Screen(glm::vec2 fromCentre) { return glm::vec2(270.0f, 480.0f) + fromCentre * 0.5f; }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 64.0f);
  }
};

// Writes every pointer event it receives as "<object>.<Event>" and keeps the event data.
class PointerJournal : public engine::Behaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler,
                       public engine::IPointerClickHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  PointerJournal(std::vector<std::string>* journal) : journal_(journal) {}
  void OnPointerDown(engine::PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(engine::PointerEventData& e) override { Note("Up", e); }
  void OnPointerEnter(engine::PointerEventData& e) override { Note("Enter", e); }
  void OnPointerExit(engine::PointerEventData& e) override { Note("Exit", e); }
  void OnPointerClick(engine::PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(engine::PointerEventData& e) override {
    Note("Drag", e);
    dragDeltas.push_back(e.delta);
  }
  void OnEndDrag(engine::PointerEventData& e) override { Note("EndDrag", e); }

  std::vector<glm::vec2> dragDeltas;
  engine::PointerEventData last;

 private:
  void Note(const char* what, engine::PointerEventData& e) {
    journal_->push_back(name() + "." + what);
    last = e;
  }
  std::vector<std::string>* journal_;
};

// Handles only the click, for bubbling tests.
class ClickOnly : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  explicit ClickOnly(std::vector<std::string>* journal) : journal_(journal) {}
  void OnPointerClick(engine::PointerEventData&) override { journal_->push_back(name() + ".Click"); }

 private:
  std::vector<std::string>* journal_;
};

MATCHER_P2(Vec2Near, expected, tolerance, "") {
  return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance;
}
