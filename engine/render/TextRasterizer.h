#pragma once
// Turns strings into textures with SDL2_ttf: white glyphs with coverage in alpha, tinted when
// drawn. Textures are cached per (font, text, pixel size, wrap width) and dropped after a few
// seconds unused. The default font is DejaVu Sans: the ARENA_FONT setting (a file path), else
// fonts/DejaVuSans.ttf under the assets folder, else the system's fonts-dejavu-core location.
// Without a font, text is not drawn and one line says why. Internal to engine/render.
#include "engine/render/GL.h"

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextRasterizer {
 public:
  struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    int lastUsedFrame = 0;
  };

  bool Init();
  void Shutdown();
  /// `wrapPixels` 0: one line per newline. nullptr when the text cannot be drawn.
  const Texture* Get(const std::string& fontFile, const std::string& text, int pixelSize, int wrapPixels);
  /// Drops textures unused for a while.
  void EndFrame(int frame);

  static std::filesystem::path DefaultFontPath();

 private:
  TTF_Font* Font(const std::string& fontFile, int pixelSize);

  bool ready_ = false;
  std::filesystem::path defaultFont_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, std::string, int, int>, Texture> textures_;
  int frame_ = 0;
};

}  // namespace engine
