/*
 * Turns the collected blobs into one list of triangles, two per blob, and draws them as blended
 * dark ellipses in a single call. Init has to succeed before Draw, which uses the program and
 * vertex array made there. The corner coordinates travel with the positions, so the fragment
 * shader can shape each ellipse without a texture.
 */
#include "engine/render/ShadowRenderer.h"

#include "engine/render/BlobShadow.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aBlob;  // offset from the centre in half-widths (x, y), alpha
uniform mat4 uViewProjection;
out vec3 vBlob;
void main() {
  vBlob = aBlob;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Darkest in the middle, fading smoothly to nothing at the rim of the ellipse.
const char* kFragment = R"(#version 330 core
in vec3 vBlob;
out vec4 fragColor;
void main() {
  float r2 = dot(vBlob.xy, vBlob.xy);
  float falloff = clamp(1.0 - r2, 0.0, 1.0);
  fragColor = vec4(0.0, 0.0, 0.0, vBlob.z * falloff * sqrt(falloff));
}
)";

// Position x, y, z, then corner x, y and alpha. The order matches both the {3, 3} split in Init
// and the shader's two inputs, so all three change together.
constexpr int kFloatsPerVertex = 6;
constexpr float kLift = 0.01f;  // off the surface, against depth fighting

}  // namespace

bool ShadowRenderer::Init(std::string& error) {
  program_ = gl::BuildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  gl::MakeInterleavedVertexArray(vao_, vbo_, {3, 3});
  return true;
}

void ShadowRenderer::Shutdown() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (program_) glDeleteProgram(program_);
  // With the handles zeroed, a second Shutdown deletes nothing.
  vao_ = vbo_ = program_ = 0;
  vertices_ = {};
}

int ShadowRenderer::Draw(const glm::mat4& viewProjection) {
  const std::vector<ShadowBlob>& blobs = blobs_.Collect();
  if (blobs.empty()) return 0;
  vertices_.clear();
  // Grown by doubling: reserving the exact size would allocate whenever the count creeps up.
  if (const std::size_t needed = blobs.size() * 6 * kFloatsPerVertex; vertices_.capacity() < needed)
    vertices_.reserve(std::max(needed, vertices_.capacity() * 2));
  for (const ShadowBlob& b : blobs) {
    // Corners run from -1 to 1, hence the halves: a size.x of 2 gives a side vector of length 1
    // and a quad 2 wide. The normal and forward must not be parallel, or normalising their zero
    // cross product yields NaN.
    const glm::vec3 side = glm::normalize(glm::cross(b.normal, b.forward)) * (b.size.x * 0.5f);
    const glm::vec3 along = b.forward * (b.size.y * 0.5f);
    const glm::vec3 centre = b.point + b.normal * kLift;
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2 c : corners) {
      const glm::vec3 p = centre + side * c.x + along * c.y;
      vertices_.insert(vertices_.end(), {p.x, p.y, p.z, c.x, c.y, b.alpha});
    }
  }
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Blobs are tested against depth but leave none behind, so overlapping shadows blend instead of
  // hiding each other.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the quads towards the viewer, adding to kLift.
  glPolygonOffset(-1.0f, -2.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(blobs.size() * 6));
  // Offset, depth function and depth writes go back to the GL defaults; blending and the depth
  // test stay enabled on return.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return static_cast<int>(blobs.size());
}

}  // namespace engine
