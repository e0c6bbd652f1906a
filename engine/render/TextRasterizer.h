#pragma once
// Turns strings into pictures with SDL2_ttf: white glyphs with coverage in alpha, tinted when
// drawn. Pictures are RGBA pixels (the canvas packs them into its atlas), cached per (font,
// text, pixel size, wrap width, line alignment) and dropped after a few seconds unused. Wrapping takes time
// linear in the text's length (TextWrap.h); a picture past its size limit drops its last
// lines, and one line says so.
// The default font is DejaVu Sans: the ARENA_FONT setting (a file path) when it holds a font
// (else one error line for the run, and the next choice), else fonts/DejaVuSans.ttf among the
// assets, else the system's fonts-dejavu-core location. Font files are read through the asset
// reader, so a font of the packaged archive works as well.
// Without a font, text is not drawn and one line says why. Internal to engine/render.
#include "engine/render/GL.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextRasterizer {
 public:
  struct Texture {
    std::uint64_t id = 0;  // unique for the life of the process (a new picture, a new id)
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    int lastUsedFrame = 0;
  };

  bool Init();
  void Shutdown();
  /// `wrapPixels` 0: one line per newline; `lineAlign` as RenderWrappedText's. nullptr when
  /// the text cannot be drawn.
  const Texture* Get(const std::string& fontFile, const std::string& text, int pixelSize, int wrapPixels,
                     float lineAlign = 0.0f);
  /// Drops textures unused for a while.
  void EndFrame(int frame);

  static std::filesystem::path DefaultFontPath();

  // Fallback: a text with a character its font lacks (DejaVu has no Chinese) is drawn whole
  // with the first fallback font that has every one of its characters, else with the one that
  // has the most. Fallbacks: the ARENA_FALLBACK_FONT setting, then the system's WenQuanYi
  // Micro Hei (fonts-wqy-microhei), then Noto Sans CJK. They carry Latin letters too, so a
  // mixed line stays in one typeface.

  /// The fallback font files that exist on this machine, in the order they are tried.
  static std::vector<std::filesystem::path> FallbackFontPaths();
  /// The font file `text` is drawn with ("" font = the default); empty when none opens.
  std::filesystem::path FontFileFor(const std::string& fontFile, const std::string& text, int pixelSize);

 private:
  TTF_Font* Font(const std::filesystem::path& path, int pixelSize);
  std::filesystem::path PathOf(const std::string& fontFile) const;
  /// The font of `primary` or a fallback that can show the most of `text`.
  std::filesystem::path Covering(const std::filesystem::path& primary, const std::string& text, int pixelSize);

  bool ready_ = false;
  std::filesystem::path defaultFont_;
  std::vector<std::filesystem::path> fallbacks_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // by path and size
  // Font files read through the asset reader (they may be archive entries); a font reads its
  // glyphs from these bytes for as long as it is open.
  std::map<std::string, std::shared_ptr<const std::string>> fontBytes_;
  // Found without copying the texts (a frame draws every label again).
  std::map<std::tuple<std::string, std::string, int, int, float>, Texture, std::less<>> textures_;
  int frame_ = 0;
};

}  // namespace engine
