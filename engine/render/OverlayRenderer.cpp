#include "engine/render/OverlayRenderer.h"

#include "engine/core/Assets.h"
#include "engine/render/FontFile.h"
#include "engine/render/TextRasterizer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <SDL.h>

#include "engine/render/GL.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr float kFontPixels = 32.0f;

// A font file read through the asset reader (it may be an entry of the packaged archive);
// nullptr when it cannot be read. The atlas takes the copy of the bytes and frees it.
ImFont* AddFontFile(ImGuiIO& io, const std::filesystem::path& file, const ImFontConfig* config,
                    const ImWchar* ranges) {
  std::string bytes;
  try {
    bytes = ReadAsset(file);
  } catch (const AssetError&) {
    return nullptr;
  }
  if (bytes.empty()) return nullptr;
  void* owned = IM_ALLOC(bytes.size());
  std::memcpy(owned, bytes.data(), bytes.size());
  return io.Fonts->AddFontFromMemoryTTF(owned, static_cast<int>(bytes.size()), kFontPixels, config, ranges);
}

ImU32 ToColor(glm::vec4 c) {
  // Adding 0.5 rounds to nearest: 0.5 becomes 128. The clamp keeps a channel from spilling into
  // its neighbours in the packed colour.
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

bool OverlayRenderer::Init(SDL_Window* window, void* glContext, const std::filesystem::path& fontFile,
                           std::string& error) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  io.LogFilename = nullptr;
  // ImGui stops the process on a file it cannot read as a font: only checked ones go to it.
  if (FontFileProblem(fontFile).empty()) font_ = AddFontFile(io, fontFile, nullptr, nullptr);
  if (font_) {
    fontBaseSize_ = kFontPixels;
    // Chinese and full-width punctuation (the "：" of log lines) from the fallback font, merged
    // into the same font so a line mixes them freely.
    if (const auto fallbacks = TextRasterizer::FallbackFontPaths();
        !fallbacks.empty() && FontFileProblem(fallbacks.front()).empty()) {
      ImFontConfig merge;
      merge.MergeMode = true;
      AddFontFile(io, fallbacks.front(), &merge, io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    }
  } else {
    font_ = io.Fonts->AddFontDefault();
    fontBaseSize_ = 13.0f;
  }
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
    error = "the overlay's SDL backend did not start";
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    return false;
  }
  if (!ImGui_ImplOpenGL3_Init(gl::GlslVersion())) {
    error = "the overlay's OpenGL backend did not start";
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    return false;
  }
  return true;
}

void OverlayRenderer::Shutdown() {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  // The backends keep their data in the ImGui context, so they stop before it is destroyed.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
  context_ = nullptr;
  font_ = nullptr;
}

void OverlayRenderer::Present(const Overlay::Frame& frame, int screenWidth, int screenHeight) {
  if (!context_ || frame.empty()) return;
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The drawable may differ from the window (and off screen there is no real window): draw in
  // the renderer's pixels.
  ImGuiIO& io = ImGui::GetIO();
  // This has to sit between the SDL backend's NewFrame, which writes the window's size here, and
  // ImGui::NewFrame, which reads it.
  io.DisplaySize = ImVec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  ImGui::NewFrame();

  ImDrawList* draw = ImGui::GetForegroundDrawList();
  for (const Overlay::LabelCommand& label : frame.labels) {
    const ImVec4 clip(label.rect.x, label.rect.y, label.rect.x + label.rect.width, label.rect.y + label.rect.height);
    // A font size of zero or less falls back to the size the font was loaded at.
    const float size = label.fontSize > 0 ? static_cast<float>(label.fontSize) : fontBaseSize_;
    draw->AddText(font_, size, ImVec2(label.rect.x, label.rect.y), ToColor(label.color), label.text.c_str(), nullptr,
                  label.rect.width, &clip);
  }
  if (!frame.lines.empty()) {
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f));
    ImGui::SetNextWindowBgAlpha(0.55f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    ImGui::Begin("Debug", nullptr, flags);
    // Brings lines to 16 pixels whichever font loaded: the factor is 0.5 for the 32 pixel font and
    // about 1.23 for the 13 pixel one.
    ImGui::SetWindowFontScale(16.0f / fontBaseSize_);
    // Unformatted, so a percent sign in a line is printed as it is.
    for (const std::string& line : frame.lines) ImGui::TextUnformatted(line.c_str());
    ImGui::End();
  }
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
