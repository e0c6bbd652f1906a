#include "engine/render/TextRasterizer.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/TextWrap.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <set>
#include <string>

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
  // A wrap width of 0 breaks lines at newlines only.
  TextBitmap bitmap;
  if (!RenderWrappedText(font, text, wrapPixels > 0 ? wrapPixels : 0, bitmap)) return nullptr;
  if (bitmap.truncated)
    WarnOnce("Text too long to draw whole (" + std::to_string(text.size()) + " bytes): the part that fits " +
             std::to_string(kMaxTextPixels) + " pixels is drawn");
  static std::uint64_t nextId = 0;
  Texture texture;
  texture.id = ++nextId;
  texture.width = bitmap.width;
  texture.height = bitmap.height;
  texture.rgba = std::move(bitmap.rgba);
  texture.lastUsedFrame = frame_;
  return &(textures_[key] = std::move(texture));
}

void TextRasterizer::EndFrame(int frame) {
  frame_ = frame;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.lastUsedFrame > kKeepFrames) {
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
