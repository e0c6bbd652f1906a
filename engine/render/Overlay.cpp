/*
 * Records debug text during a frame in one engine system, which hands it to the presenter in the
 * Overlay phase and then clears it.
 */
#include "engine/render/Overlay.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace engine {

namespace {

// Presents and drops the frame's overlay in the Overlay phase, with or without a renderer.
class OverlayFrameSystem final : public EngineSystem {
 public:
  Overlay::Frame frame;
  Overlay::Presenter presenter;

  OverlayFrameSystem() : EngineSystem(FramePhase::Overlay) {}
  void Tick(float) override {
    if (presenter) presenter(frame);
    frame.lines.clear();
    frame.labels.clear();
  }
  // The presenter survives a reset, so the renderer need not register again.
  void Reset() override {
    frame.lines.clear();
    frame.labels.clear();
    Overlay::color = glm::vec4(1.0f);
    Overlay::fontSize = 16;
  }
};

OverlayFrameSystem& System() { return Engine::System<OverlayFrameSystem>(); }

}  // namespace

void Overlay::Text(std::string_view line) { System().frame.lines.emplace_back(line); }

void Overlay::Label(const Rect& rect, std::string_view text) {
  // Colour and size are copied now, so later changes affect later labels alone.
  System().frame.labels.push_back({rect, std::string(text), color, fontSize});
}

// Refers to the live frame, which the next Tick empties.
const Overlay::Frame& Overlay::current() { return System().frame; }

void Overlay::SetPresenter(Presenter presenter) { System().presenter = std::move(presenter); }

}  // namespace engine
