#pragma once
// Draws the immediate-mode overlay (engine/render/Overlay.h) with Dear ImGui over the frame:
// labels on the foreground draw list, debug lines in a small panel. Internal to engine/render.
#include "engine/render/Overlay.h"

#include <filesystem>
#include <string>

struct SDL_Window;
struct ImGuiContext;
struct ImFont;

namespace engine {

class OverlayRenderer {
 public:
  /// `window` and `glContext` are the SDL window and its GL context.
  bool Init(SDL_Window* window, void* glContext, const std::filesystem::path& fontFile, std::string& error);
  void Shutdown();
  void Present(const Overlay::Frame& frame, int screenWidth, int screenHeight);

 private:
  ImGuiContext* context_ = nullptr;
  ImFont* font_ = nullptr;
  float fontBaseSize_ = 13.0f;
};

}  // namespace engine
