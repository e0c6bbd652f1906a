/*
 * Draws the particles of the scene's systems as squares that face the camera. Draw sorts visible
 * particles into an alpha-blended and an additive list, orders each, and writes both into one
 * vertex buffer, alpha first. DrawRuns then issues one call per stretch of quads sharing a
 * texture, finding them through an index buffer whose pattern is the same for every quad. Sprite
 * textures are uploaded on first use and cached by sprite id without keeping the sprite alive.
 * Init must succeed before Draw, and the context must be current for both and for Shutdown.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/Sprite.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uSprite;
out vec4 fragColor;
void main() { fragColor = texture(uSprite, vUV) * vColor; }
)";

// The same nine floats are laid out as {3, 2, 4} in Init and written in that order by
// AppendVertices; the three must change together.
constexpr int kFloatsPerVertex = 9;  // position, uv, colour
constexpr int kDefaultSpriteSize = 64;

GLuint MakeTexture(int width, int height, const std::uint8_t* rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

// White, opaque in the middle half of its radius, fading to nothing at the rim.
std::vector<std::uint8_t> SoftSpot(int size) {
  // Every byte starts at 255 and only alpha is rewritten, so the spot stays white to its rim and
  // takes its tint from the particle's colour.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 255);
  const float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the centre of the pixel to the centre of the image, in units of the radius.
      // In the corners it exceeds 1, and the clamp below makes them fully transparent.
      const float r = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
      const float t = std::clamp((r - 0.5f) / 0.5f, 0.0f, 1.0f);
      // A smoothstep turned upside down, flat at both ends so no ring shows. At r = 0.75, t is 0.5
      // and alpha is 0.5, stored as 128.
      const float alpha = 1.0f - t * t * (3.0f - 2.0f * t);
      rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    }
  return rgba;
}

}  // namespace

bool ParticleRenderer::Init(std::string& error) {
  program_ = gl::BuildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  uSprite_ = glGetUniformLocation(program_, "uSprite");
  gl::MakeInterleavedVertexArray(vao_, vbo_, {3, 2, 4});  // position, uv, colour
  // The index buffer is part of the vertex array's state.
  glGenBuffers(1, &ibo_);
  // The vertex array must be bound while the index buffer is, and released first, or Draw would
  // find no index buffer when it binds the array.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBindVertexArray(0);
  const std::vector<std::uint8_t> spot = SoftSpot(kDefaultSpriteSize);
  defaultSprite_ = MakeTexture(kDefaultSpriteSize, kDefaultSpriteSize, spot.data());
  return true;
}

void ParticleRenderer::Shutdown() {
  for (auto& [id, texture] : sprites_) glDeleteTextures(1, &texture.id);
  sprites_.clear();
  if (defaultSprite_) glDeleteTextures(1, &defaultSprite_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (program_) glDeleteProgram(program_);
  defaultSprite_ = vao_ = vbo_ = ibo_ = program_ = 0;
  // A later Init makes a new, empty index buffer; the zero capacity makes the next Draw fill it.
  indexCapacity_ = 0;
  vertices_ = {};
}

// A null sprite gets the soft spot. The cache is swept only when a new sprite arrives, so textures
// of expired sprites can remain while no new one is drawn.
GLuint ParticleRenderer::TextureFor(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return defaultSprite_;
  auto it = sprites_.find(sprite->id());
  if (it == sprites_.end()) {
    // Textures of sprites nobody holds any more go before a new one comes.
    std::erase_if(sprites_, [](auto& entry) {
      if (!entry.second.sprite.expired()) return false;
      glDeleteTextures(1, &entry.second.id);
      return true;
    });
    it = sprites_.emplace(sprite->id(), SpriteTexture{sprite, MakeTexture(sprite->width(), sprite->height(),
                                                                           sprite->pixels().data())})
             .first;
  }
  return it->second.id;
}

void ParticleRenderer::AppendVertices(const std::vector<Quad>& quads, const glm::mat4& view) {
  // The camera's right and up axes in world space: rows of the view matrix.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  // glm matrices are indexed column first, so view[0][1], view[1][1], view[2][1] is the second
  // row. The rows are unit axes only while the view has no scale; otherwise the particles would
  // change size.
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  for (const Quad& q : quads) {
    const glm::vec3 r = right * (q.size * 0.5f), u = up * (q.size * 0.5f);
    // Texture rows run top first, so the top of the square takes v = 0.
    const glm::vec3 corners[4] = {q.position - r - u, q.position + r - u, q.position + r + u, q.position - r + u};
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i)
      vertices_.insert(vertices_.end(), {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, q.color.r,
                                         q.color.g, q.color.b, q.color.a});
  }
}

// `first` is the number of quads stored ahead of this list in the shared buffers. With first = 10
// and a run beginning at 2, drawing starts at index 72, byte 288. The caller has bound the
// program, the vertex array and the blend mode; an empty list makes no call.
int ParticleRenderer::DrawRuns(const std::vector<Quad>& quads, std::size_t first) {
  int draws = 0;
  for (std::size_t begin = 0; begin < quads.size();) {
    std::size_t end = begin + 1;
    while (end < quads.size() && quads[end].texture == quads[begin].texture) ++end;
    glBindTexture(GL_TEXTURE_2D, quads[begin].texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - begin) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>((first + begin) * 6 * sizeof(std::uint32_t)));
    ++draws;
    begin = end;
  }
  return draws;
}

ParticleRenderer::DrawStats ParticleRenderer::Draw(const glm::mat4& view, const glm::mat4& viewProjection) {
  alpha_.clear();
  additive_.clear();
  FindObjectsOfType(systems_);
  for (const ParticleSystem* system : systems_) {
    if (system->particleCount() == 0) continue;
    // A system without this component is still drawn, with the default sprite and alpha blending;
    // a disabled component hides it.
    const auto* look = system->gameObject().GetComponent<ParticleSystemRenderer>();
    if (look && !look->enabled()) continue;
    const GLuint texture = TextureFor(look ? look->sprite : nullptr);
    const bool additive = look && look->blendMode == ParticleBlend::Additive;
    std::vector<Quad>& into = additive ? additive_ : alpha_;
    for (const Particle& p : system->particles()) {
      const glm::vec4 color = system->ColorOf(p);
      const float size = system->SizeOf(p);
      if (color.a <= 0.0f || size <= 0.0f) continue;
      const glm::vec3 at = system->WorldPosition(p);
      // The camera looks along negative z in view space, so the negated z is positive in front of
      // it and grows with distance.
      const float depth = -(view * glm::vec4(at, 1.0f)).z;
      if (!(depth > 0.0f)) continue;  // behind the camera (or not a number: the sort needs an order)
      // The list's size before the push serves as a sequence number, which later breaks ties in
      // both sorts.
      into.push_back({at, size, color, depth, texture, static_cast<std::uint32_t>(into.size())});
    }
  }
  const std::size_t total = alpha_.size() + additive_.size();
  // Leaves before any buffer or render state is touched.
  if (total == 0) return {};
  // Far to near; particles at one depth keep their system's order. (A stable sort would say the
  // same, but asks for a buffer every frame.)
  std::sort(alpha_.begin(), alpha_.end(), [](const Quad& a, const Quad& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  // Grouped by sprite, in list order within a sprite, so a frame draws in the same order as the last.
  std::sort(additive_.begin(), additive_.end(), [](const Quad& a, const Quad& b) {
    // Additive light sums to the same result in any order, so these need no depth sort and can be
    // grouped to save texture switches. Alpha quads must stay in depth order, so alternating
    // sprites there cost a call each.
    return a.texture != b.texture ? a.texture < b.texture : a.order < b.order;
  });

  // Each quad takes 4 vertices of 9 floats, so 1000 particles need 36000 floats.
  vertices_.clear();
  // Grown by doubling: reserving the exact size would allocate whenever the count creeps up.
  if (const std::size_t needed = total * 4 * kFloatsPerVertex; vertices_.capacity() < needed)
    vertices_.reserve(std::max(needed, vertices_.capacity() * 2));
  // Alpha quads come first; the second DrawRuns below passes alpha_.size() as its offset for that
  // reason.
  AppendVertices(alpha_, view);
  AppendVertices(additive_, view);

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  // The indices depend only on the number of quads, so they are rewritten only on growth: a
  // capacity of 100 asked for 120 becomes 200. Quad 1 gets 4, 5, 6 and 4, 6, 7. The upload reaches
  // ibo_ through the vertex array bound above.
  if (total > indexCapacity_) {
    indexCapacity_ = std::max(total, indexCapacity_ * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(indexCapacity_ * 6);
    for (std::uint32_t i = 0; i < indexCapacity_; ++i) {
      const std::uint32_t b = i * 4;
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  }

  glUseProgram(program_);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(uSprite_, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Particles are tested against the depth already in the buffer but write none, so a near
  // transparent square does not cut out those drawn after it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  DrawStats stats;
  stats.particles = static_cast<int>(total);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  stats.drawCalls += DrawRuns(alpha_, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  stats.drawCalls += DrawRuns(additive_, alpha_.size());
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth writes must come back on: while the mask is off, even clearing the depth buffer has no
  // effect. Blending and the depth test stay enabled.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return stats;
}

}  // namespace engine
