/*
 * Turns the elements of the screen canvases into one list of textured, coloured triangles and
 * draws it in as few calls as their order allows. Draw walks the elements in order, builds each
 * mesh in local space, asks RegionFor where its image is sampled, and appends the transformed
 * vertices; neighbours on one texture extend the same batch. Nothing is drawn until the list is
 * complete, so the vertices go up in a single upload. The frame counter advances once per Draw and
 * stamps the images used, which is how idle textures are found. Init must succeed before the first
 * Draw.
 */
#include "engine/render/CanvasRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

namespace {

// Positions arrive in screen pixels and leave in clip space: on a screen 800 wide, x = 0 becomes
// -1, 400 becomes 0 and 800 becomes 1. y is not flipped, so it counts up from the bottom edge.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUV) * vColor; }
)";

// Must equal the sum of the attribute sizes given to MakeInterleavedVertexArray in Init (2 + 2 +
// 4) and the number of floats emit appends per vertex.
constexpr int kFloatsPerVertex = 8;

// Counted in frames: a texture last used in frame 100 survives frame 160 and is deleted in frame
// 161.
constexpr int kKeepOwnTextures = 60;
// Image keys: sprites by their id, labels by their picture's id (a separate range).
constexpr std::uint64_t kLabelKey = std::uint64_t{1} << 63;

GLuint MakeTexture(int width, int height, const std::uint8_t* rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The default minifying filter expects mipmaps; with level 0 alone uploaded, the texture would
  // be incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}


}  // namespace

bool CanvasRenderer::Init(std::string& error) {
  program_ = gl::BuildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  gl::MakeInterleavedVertexArray(vao_, vbo_, {2, 2, 4});  // position, uv, colour
  atlas_.Init();
  return true;
}

void CanvasRenderer::Shutdown() {
  for (auto& [key, texture] : own_) glDeleteTextures(1, &texture.id);
  own_.clear();
  atlas_.Shutdown();
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  vbo_ = vao_ = program_ = 0;
}

// The atlas is tried first every time, even for a key that already has its own texture. Once the
// atlas takes such an image, the separate copy is no longer stamped and ages out. In own_ the
// pixels are uploaded once per key, so changed pixels need a new key.
TextureAtlas::Region CanvasRenderer::RegionFor(std::uint64_t key, int width, int height, const std::uint8_t* rgba) {
  if (const TextureAtlas::Region* region = atlas_.Find(key, frame_)) return *region;
  if (const TextureAtlas::Region* region = atlas_.Insert(key, width, height, rgba, frame_)) return *region;
  auto it = own_.find(key);
  if (it == own_.end()) it = own_.emplace(key, OwnTexture{MakeTexture(width, height, rgba), frame_}).first;
  it->second.lastUsedFrame = frame_;
  TextureAtlas::Region region;
  region.texture = it->second.id;
  return region;
}

void CanvasRenderer::DropUnusedTextures() {
  for (auto it = own_.begin(); it != own_.end();) {
    if (frame_ - it->second.lastUsedFrame > kKeepOwnTextures) {
      glDeleteTextures(1, &it->second.id);
      // erase returns the next entry, so the iterator advances here or in the else branch, not in
      // both.
      it = own_.erase(it);
    } else {
      ++it;
    }
  }
}

CanvasRenderer::Counts CanvasRenderer::Draw(int screenWidth, int screenHeight, TextRasterizer& text) {
  Counts counts;
  vertices_.clear();
  std::vector<Batch>& batches = batches_;
  std::vector<Canvas::Element>& elements = elements_;
  std::vector<UIVertex>& local = local_;
  batches.clear();

  // Advanced before any lookup, so every image used below carries this frame's number.
  ++frame_;
  auto emit = [&](const TextureAtlas::Region& region, const glm::mat4& toScreen, float alpha) {
    if (local.empty()) return;
    const GLuint texture = region.texture;
    // Taken before the vertices are appended: it is where this element starts if it opens a new
    // batch. Batches are therefore contiguous ranges, and a merge only has to raise the count.
    const GLint first = static_cast<GLint>(vertices_.size() / kFloatsPerVertex);
    for (const UIVertex& v : local) {
      const glm::vec4 p = toScreen * glm::vec4(v.position, 0.0f, 1.0f);
      const glm::vec2 uv = region.Map(v.uv);
      vertices_.insert(vertices_.end(), {p.x, p.y, uv.x, uv.y, v.color.r, v.color.g, v.color.b, v.color.a * alpha});
    }
    const auto count = static_cast<GLsizei>(local.size());
    // Only the last batch may grow. Joining an earlier one would draw this element beneath those
    // in between.
    if (!batches.empty() && batches.back().texture == texture) {
      batches.back().count += count;
    } else {
      batches.push_back({texture, first, count});
    }
  };

  Canvas::ScreenCanvases(canvases_);
  for (Canvas* canvas : canvases_) {
    elements.clear();
    canvas->CollectElements(elements);
    for (const Canvas::Element& e : elements) {
      if (e.groupAlpha <= 0.0f) continue;
      local.clear();
      ++counts.elements;
      if (const auto* label = dynamic_cast<const Text*>(e.graphic)) {
        // Rasterise at the size the text has on screen, then map the pixels back into the
        // element's local space.
        const float scale = glm::length(glm::vec2(e.localToScreen[0]));
        // Guards the division by scale below; the element has already been counted.
        if (scale <= 1e-6f) continue;
        const Rect area = label->rectTransform().rect();
        const int pixelSize = static_cast<int>(std::lround(static_cast<float>(label->fontSize) * scale));
        const int wrap = label->wrap ? static_cast<int>(std::floor(area.width * scale)) : 0;
        // Each line of a wrapped label is aligned as the label is (left, centre or right).
        const float lineAlign = 0.5f * static_cast<float>(static_cast<int>(label->alignment) % 3);
        const TextRasterizer::Texture* texture =
            text.Get(label->font, label->text, pixelSize, wrap > 0 ? wrap : 0, lineAlign);
        if (!texture) continue;
        const glm::vec2 size = glm::vec2(static_cast<float>(texture->width), static_cast<float>(texture->height)) / scale;
        AppendQuad(local, AlignInRect(area, size, label->alignment), Rect{0, 0, 1, 1}, label->drawColor());
        emit(RegionFor(kLabelKey | texture->id, texture->width, texture->height, texture->rgba.data()), e.localToScreen,
             e.groupAlpha);
        continue;
      }
      e.graphic->PopulateMesh(local);
      if (const std::shared_ptr<Sprite> sprite = e.graphic->mainTexture()) {
        emit(RegionFor(sprite->id(), sprite->width(), sprite->height(), sprite->pixels().data()), e.localToScreen,
             e.groupAlpha);
      } else {
        // Plain colour samples the white block of the page the batch is on, so it joins it.
        emit(atlas_.White(batches.empty() ? 0 : batches.back().texture), e.localToScreen, e.groupAlpha);
      }
    }
  }
  // Runs before the drawing, yet the batches keep valid names: a separate texture used this frame
  // has age 0 and cannot be dropped here.
  atlas_.EndFrame(frame_);
  DropUnusedTextures();
  if (batches.empty()) return counts;

  // Elements cover each other by draw order alone, and with culling off a mirrored element still
  // shows. Both settings stay off after the return.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage is kept: drawing alpha 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(uScreen_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  // uTexture is never set, so it keeps its initial value 0, which is this unit.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  for (const Batch& b : batches) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  glBindVertexArray(0);
  counts.batches = static_cast<int>(batches.size());
  return counts;
}

}  // namespace engine
