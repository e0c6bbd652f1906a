#pragma once
// Draws the blob shadows (see BlobShadow.h) in one batch over the opaque scene: dark soft
// ellipses, depth-tested against what is in front of them, written to no depth. Internal to
// engine/render; needs a current GL context.
#include "engine/render/BlobShadow.h"
#include "engine/render/GL.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class ShadowRenderer {
 public:
  bool Init(std::string& error);
  void Shutdown();
  /// Returns the number of blobs drawn.
  int Draw(const glm::mat4& viewProjection);

 private:
  GLuint program_ = 0;
  GLint uViewProjection_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<float> vertices_;  // kept between frames to reuse its memory
  ShadowBlobCollector blobs_;    // likewise its lists
};

}  // namespace engine
