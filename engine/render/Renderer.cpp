/*
 * Ties scene, canvas, text and overlay drawing to one window's GL context. Attach builds the parts
 * and registers a callback that presents the overlay; after that Tick calls DrawFrame, which
 * clears, draws the scene through the main camera, then the canvases, and fills in the frame's
 * counts. window_ is the switch: while it is null, drawing, reading pixels and detaching return at
 * once.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Overlay.h"
#include "engine/render/Window.h"

namespace engine {

Renderer& Renderer::Instance() { return Engine::System<Renderer>(); }

bool Renderer::Attach(Window& window, std::string& error) {
  Detach();
  if (!window.isOpen()) {
    error = "the window has no GL context";
    return false;
  }
  if (!scene_.Init(error) || !canvas_.Init(error)) {
    // window_ is not set yet, so Detach would return early; the half-built parts are freed here
    // instead.
    scene_.Shutdown();
    canvas_.Shutdown();
    return false;
  }
  text_.Init();  // without a font, labels are skipped and one line says so
  std::string overlayError;
  overlayReady_ = overlay_.Init(window.sdlWindow(), window.glContext(), TextRasterizer::DefaultFontPath(), overlayError);
  if (!overlayReady_) Log::Warning("Overlay disabled: " + overlayError);
  window_ = &window;
  Overlay::SetPresenter([this](const Overlay::Frame& frame) {
    if (overlayReady_) overlay_.Present(frame, Device::screenWidth(), Device::screenHeight());
  });
  return true;
}

void Renderer::Detach() {
  if (!window_) return;
  // The presenter captures this renderer, so it is removed before the overlay it draws with shuts
  // down.
  Overlay::SetPresenter({});
  if (overlayReady_) overlay_.Shutdown();
  overlayReady_ = false;
  text_.Shutdown();
  canvas_.Shutdown();
  scene_.Shutdown();
  window_ = nullptr;
}

void Renderer::DrawFrame() {
  if (!window_) return;
  const int width = Device::screenWidth(), height = Device::screenHeight();
  glViewport(0, 0, width, height);
  const Camera* camera = Camera::main();
  const glm::vec4 clear = camera ? camera->backgroundColor : emptyColor;
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  // glClear obeys the depth mask: with depth writes off, last frame's depths would stay and hide
  // new shapes.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The counter is not reset here, so the frame's share is a difference: 1000 before and 1042
  // after give 42.
  const long long drawCallsBefore = gl::drawCalls;
  stats_ = FrameStats{};
  if (camera) {
    stats_.shapes = scene_.Draw(*camera, lighting);
    stats_.shadows = scene_.lastShadows();
    stats_.particles = scene_.lastParticles();
    stats_.particleDrawCalls = scene_.lastParticleDrawCalls();
  }
  const CanvasRenderer::Counts ui = canvas_.Draw(width, height, text_);
  stats_.uiElements = ui.elements;
  stats_.uiBatches = ui.batches;
  stats_.drawCalls = static_cast<int>(gl::drawCalls - drawCallsBefore);
  text_.EndFrame(Time::frameCount());
}

PixelImage Renderer::ReadPixels() const {
  if (!window_) return {};
  return ReadFramebuffer(Device::screenWidth(), Device::screenHeight());
}

void Renderer::Tick(float) {
  DrawFrame();
}

void Renderer::OnObjectDestroyed(Object& object) {
  if (window_) scene_.Forget(object);
}

}  // namespace engine
