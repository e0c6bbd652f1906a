#pragma once
// The desktop renderer: in the Render phase of every Engine::Step it clears to the main
// camera's background, draws the 3D scene through the main camera, then the canvases; in the
// Overlay phase the immediate-mode overlay goes on top. It draws into the GL context of the
// window it is attached to and does nothing while detached, so the frame loop runs the same
// with or without it.
//
//   engine::Window window;
//   window.Open({.headless = true});
//   engine::Renderer::Instance().Attach(window, error);
//   engine::Engine::Step(1.0f / 60.0f);            // draws the frame
//   engine::PixelImage shot = engine::Renderer::Instance().ReadPixels();
#include "engine/core/EngineSystem.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextRasterizer.h"

#include <string>

namespace engine {

class Window;

class Renderer final : public EngineSystem {
 public:
  /// The engine instance's renderer, made on first use; freed by Engine::Shutdown (detach
  /// it before: its GL resources need the context).
  static Renderer& Instance();

  /// Starts drawing into the window's context. Returns false with the reason in `error`.
  bool Attach(Window& window, std::string& error);
  /// Frees the GL resources while the context still exists; call before closing the window.
  void Detach();
  bool attached() const { return window_ != nullptr; }
  bool attachedTo(const Window* window) const { return window_ && window_ == window; }

  /// The sun and the sky light.
  Lighting lighting;
  /// The clear colour when no camera is there.
  glm::vec4 emptyColor{0.0f, 0.0f, 0.0f, 1.0f};

  struct FrameStats {
    int shapes = 0;
    int shadows = 0;
    int particles = 0;
    /// Draw calls of the particles (part of drawCalls).
    int particleDrawCalls = 0;
    int uiElements = 0;
    int uiBatches = 0;
    /// Draw calls of the scene and the canvases (the overlay not counted).
    int drawCalls = 0;
  };
  FrameStats lastFrame() const { return stats_; }

  /// Draws the scene and the canvases now (the Render phase does this every frame).
  void DrawFrame();
  /// The frame drawn so far, top row first.
  PixelImage ReadPixels() const;

  void Tick(float dt) override;
  void OnObjectDestroyed(Object& object) override;

 private:
  friend class Engine;
  Renderer() : EngineSystem(FramePhase::Render) {}
  Window* window_ = nullptr;
  SceneRenderer scene_;
  CanvasRenderer canvas_;
  TextRasterizer text_;
  OverlayRenderer overlay_;
  bool overlayReady_ = false;
  FrameStats stats_;
};

}  // namespace engine
