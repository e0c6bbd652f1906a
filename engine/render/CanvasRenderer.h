#pragma once
// Draws the screen-space canvases: every graphic back to front, in batches that share a
// texture, with its canvas groups' opacity. Internal to engine/render; needs a GL context.
#include "engine/render/GL.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Sprite;
class TextRasterizer;

class CanvasRenderer {
 public:
  bool Init(std::string& error);
  void Shutdown();
  struct Counts {
    int elements = 0;
    int batches = 0;
  };
  Counts Draw(int screenWidth, int screenHeight, TextRasterizer& text);

 private:
  struct SpriteTexture {
    std::weak_ptr<Sprite> sprite;
    GLuint id = 0;
  };
  GLuint TextureFor(const std::shared_ptr<Sprite>& sprite);
  void DropUnusedTextures();

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
  GLint uScreen_ = -1;
  std::unordered_map<std::uint64_t, SpriteTexture> sprites_;
  std::vector<float> vertices_;
  int framesSinceSweep_ = 0;
};

}  // namespace engine
