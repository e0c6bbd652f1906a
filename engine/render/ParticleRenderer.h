#pragma once
// Draws the particles of every playing ParticleSystem as camera-facing squares, far to near,
// batched while sprite and blending stay the same. Internal to engine/render; needs a current
// GL context. The depth test stays on (particles hide behind opaque shapes) but particles do
// not write depth, so they never hide each other.
#include "engine/render/GL.h"
#include "engine/render/ParticleSystemRenderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Sprite;

class ParticleRenderer {
 public:
  bool Init(std::string& error);
  void Shutdown();
  /// Returns the number of particles drawn.
  int Draw(const glm::mat4& view, const glm::mat4& viewProjection);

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
    ParticleBlend blend;
  };
  GLuint TextureFor(const std::shared_ptr<Sprite>& sprite);

  GLuint program_ = 0;
  GLint uViewProjection_ = -1, uSprite_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t indexCapacity_ = 0;  // quads the index buffer holds
  GLuint defaultSprite_ = 0;
  std::unordered_map<std::uint64_t, SpriteTexture> sprites_;
  // Kept between frames to reuse their memory.
  std::vector<Quad> quads_;
  std::vector<float> vertices_;
};

}  // namespace engine
