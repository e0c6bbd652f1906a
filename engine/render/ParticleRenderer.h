#pragma once
// Draws the particles of every playing ParticleSystem as camera-facing squares: first the
// alpha-blended ones, far to near across every system, one draw call per run of particles
// that share a sprite; then the additive ones, whose light adds up in any order, one draw call
// per sprite. A burst of many systems' particles thus takes a draw call or two per sprite,
// not one per blend switch. (Additive light drawn last is not dimmed by smoke in front of it,
// as it would be in a strict far-to-near order; that is the usual trade, and sparks read
// better for it.) Internal to engine/render; needs a current GL context. The depth test stays
// on (particles hide behind opaque shapes) but particles do not write depth, so they never
// hide each other.
#include "engine/render/GL.h"
#include "engine/render/ParticleSystemRenderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ParticleSystem;
class Sprite;

class ParticleRenderer {
 public:
  bool Init(std::string& error);
  void Shutdown();
  struct DrawStats {
    int particles = 0;
    int drawCalls = 0;
  };
  DrawStats Draw(const glm::mat4& view, const glm::mat4& viewProjection);

 private:
  struct SpriteTexture {
    std::weak_ptr<Sprite> sprite;
    GLuint id = 0;
  };
  struct Quad {
    glm::vec3 position;
    float size;
    glm::vec4 color;
    float depth;  // distance in front of the camera
    GLuint texture;
    std::uint32_t order;  // its place in the frame's list: the sorts keep it among equals
  };
  GLuint TextureFor(const std::shared_ptr<Sprite>& sprite);
  void AppendVertices(const std::vector<Quad>& quads, const glm::mat4& view);
  // One draw call per run of equal textures in `quads`, whose vertices start at quad `first`.
  int DrawRuns(const std::vector<Quad>& quads, std::size_t first);

  GLuint program_ = 0;
  GLint uViewProjection_ = -1, uSprite_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t indexCapacity_ = 0;  // quads the index buffer holds
  GLuint defaultSprite_ = 0;
  std::unordered_map<std::uint64_t, SpriteTexture> sprites_;
  // Kept between frames to reuse their memory.
  std::vector<ParticleSystem*> systems_;
  std::vector<Quad> alpha_;
  std::vector<Quad> additive_;
  std::vector<float> vertices_;
};

}  // namespace engine
