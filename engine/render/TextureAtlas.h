#pragma once
// The canvas's texture atlas: sprites and rasterised labels packed into a few large texture
// pages, so that consecutive canvas elements share one texture and one draw call. Internal to
// engine/render; needs a GL context.
//
//   TextureAtlas atlas;
//   atlas.Init();
//   const TextureAtlas::Region* r = atlas.Find(key, frame);
//   if (!r) r = atlas.Insert(key, width, height, rgba, frame);  // nullptr: draw it on its own
//   // sample r->texture at r->Map(uv)
//   atlas.EndFrame(frame);
//
// Images are packed on shelves with a one-pixel border that repeats their edge pixels, so
// linear filtering at an edge reads what a clamped texture of its own would. Every page keeps
// a white block, the texel plain-colour graphics sample. An image larger than `kMaxItem` on a
// side, or one that does not fit while every page is in use this frame, is refused (the caller
// gives it a texture of its own). When the pages are full, the page used longest ago is
// emptied; its images come back on their next use from the caller's pixels. Images unused for
// `kKeepFrames` frames are forgotten, and a page with none left starts afresh.
#include "engine/render/GL.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class TextureAtlas {
 public:
  static constexpr int kPageSize = 2048;
  static constexpr int kMaxItem = 1024;
  static constexpr int kMaxPages = 4;
  static constexpr int kKeepFrames = 300;

  struct Region {
    GLuint texture = 0;
    glm::vec2 uvMin{0.0f};  // the image's corners in the page's texture space
    glm::vec2 uvMax{1.0f};
    /// A point of the image's own texture space (0..1, v down) in the page's.
    glm::vec2 Map(glm::vec2 uv) const { return uvMin + uv * (uvMax - uvMin); }
  };

  TextureAtlas() = default;
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;
  ~TextureAtlas() = default;  // Shutdown frees the pages while the context exists

  void Init();
  void Shutdown();

  /// The image stored under `key`, marked as used in `frame`; nullptr when it is not stored.
  const Region* Find(std::uint64_t key, int frame);
  /// Stores `width` x `height` RGBA pixels (top row first) under `key`. nullptr when refused.
  const Region* Insert(std::uint64_t key, int width, int height, const std::uint8_t* rgba, int frame);
  /// The white texel of the page `texture` (the first page when `texture` is no page).
  Region White(GLuint texture) const;
  /// The first page's texture (created by Init).
  GLuint firstPage() const { return pages_.empty() ? 0 : pages_.front().texture; }
  /// Forgets images unused for a while and resets pages that hold none.
  void EndFrame(int frame);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  int itemCount() const { return static_cast<int>(items_.size()); }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int usedWidth = 0;
  };
  struct Page {
    GLuint texture = 0;
    std::vector<Shelf> shelves;
    int usedHeight = 0;
    int liveItems = 0;
    int lastUsedFrame = 0;
  };
  struct Item {
    int page = 0;
    Region region;
    int lastUsedFrame = 0;
  };

  bool AddPage();
  void ResetPage(int index);
  void EvictPage(int index);
  /// A free spot of `w` x `h` on the page (including the border), or false.
  bool Place(Page& page, int w, int h, glm::ivec2& at);
  void Upload(Page& page, glm::ivec2 at, int width, int height, const std::uint8_t* rgba);

  std::vector<Page> pages_;
  std::unordered_map<std::uint64_t, Item> items_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace engine
