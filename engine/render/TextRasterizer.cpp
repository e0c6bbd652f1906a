#include "engine/render/TextRasterizer.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <set>

namespace engine {

namespace {

constexpr int kKeepFrames = 300;

void WarnOnce(const std::string& message) {
  static std::set<std::string> said;
  if (said.insert(message).second) Log::Warning(message);
}

}  // namespace

std::filesystem::path TextRasterizer::DefaultFontPath() {
  std::error_code ec;
  if (const char* setting = std::getenv("ARENA_FONT"); setting && *setting) return setting;
  const std::filesystem::path bundled = Application::dataPath() / "fonts" / "DejaVuSans.ttf";
  if (std::filesystem::is_regular_file(bundled, ec)) return bundled;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // Debian's fonts-dejavu-core
}

bool TextRasterizer::Init() {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    WarnOnce(std::string("Text disabled: ") + TTF_GetError());
    return false;
  }
  defaultFont_ = DefaultFontPath();
  ready_ = true;
  return true;
}

void TextRasterizer::Shutdown() {
  for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
  textures_.clear();
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  ready_ = false;
}

TTF_Font* TextRasterizer::Font(const std::string& fontFile, int pixelSize) {
  const auto key = std::make_pair(fontFile, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::filesystem::path path = fontFile.empty() ? defaultFont_ : Application::dataPath() / fontFile;
  TTF_Font* font = TTF_OpenFont(path.string().c_str(), pixelSize);
  if (!font) WarnOnce("Text disabled for font " + path.string() + ": " + TTF_GetError());
  fonts_[key] = font;
  return font;
}

const TextRasterizer::Texture* TextRasterizer::Get(const std::string& fontFile, const std::string& text, int pixelSize,
                                                   int wrapPixels) {
  if (!ready_ || text.empty() || pixelSize <= 0) return nullptr;
  const auto key = std::make_tuple(fontFile, text, pixelSize, wrapPixels);
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsedFrame = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(fontFile, pixelSize);
  if (!font) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  // A wrap width of 0 breaks lines at newlines only.
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapPixels > 0 ? wrapPixels : 0));
  if (!rendered) return nullptr;
  // RGBA bytes in memory order, whatever the surface's own format.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;
  Texture texture;
  texture.width = rgba->w;
  texture.height = rgba->h;
  texture.lastUsedFrame = frame_;
  glGenTextures(1, &texture.id);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  return &(textures_[key] = texture);
}

void TextRasterizer::EndFrame(int frame) {
  frame_ = frame;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.lastUsedFrame > kKeepFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
