#pragma once
// Draws the screen-space canvases: every graphic back to front, with its canvas groups'
// opacity. Sprites, labels and plain colour share the pages of one texture atlas, so
// consecutive graphics on one page go out in one draw call: a batch per page run (the canvas
// has one material and no clipping, so the page is the only thing that splits a batch). An
// image the atlas refuses (too large, or the atlas is full this frame) gets a texture of its
// own and a batch of its own. Internal to engine/render; needs a GL context.
#include "engine/render/GL.h"
#include "engine/render/TextureAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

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
    int batches = 0;  // draw calls
  };
  Counts Draw(int screenWidth, int screenHeight, TextRasterizer& text);

 private:
  /// A texture of its own, for an image the atlas refused.
  struct OwnTexture {
    GLuint id = 0;
    int lastUsedFrame = 0;
  };
  /// Where the image under `key` is sampled: its atlas region, else a texture of its own.
  TextureAtlas::Region RegionFor(std::uint64_t key, int width, int height, const std::uint8_t* rgba);
  void DropUnusedTextures();

  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint uScreen_ = -1;
  TextureAtlas atlas_;
  std::unordered_map<std::uint64_t, OwnTexture> own_;
  std::vector<float> vertices_;
  // The frame's lists, kept so that frames reuse their memory.
  struct Batch {
    GLuint texture;
    GLint first;
    GLsizei count;
  };
  std::vector<Batch> batches_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas::Element> elements_;
  std::vector<UIVertex> local_;
  int frame_ = 0;
};

}  // namespace engine
