/*
 * Draws the sub-meshes of mesh renderers with one lit shader, then has the blob shadows and
 * particles drawn into the same picture. Init builds the program and the fixed shapes; capsules
 * and custom meshes are uploaded when MeshFor first needs them and cached until Shutdown, or, for
 * custom ones, until Forget or a new mesh version. Draw splits the sub-meshes by alpha into an
 * opaque and a blended list, and its passes run in a fixed order because the later ones test
 * against the depths the opaque shapes wrote.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// The world position goes along so the fragment stage can tell which side of a face the eye is on.
// The normal may leave here at any length, since uNormal can stretch it; the fragment stage
// normalizes it.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormal * aNormal;
  gl_Position = uViewProjection * world;
}
)";

// Two-sided: a face seen from behind is lit as if it faced the viewer.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLight;
uniform vec3 uEye;
uniform float uAmbient;
uniform float uIntensity;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
  float diffuse = max(dot(n, -uLight), 0.0) * uIntensity;
  fragColor = vec4(uColor.rgb * min(uAmbient + diffuse, 1.0), uColor.a);
}
)";

}  // namespace

// Packs six floats per vertex, position then normal, so the stride is 24 bytes and the normal
// starts at byte 12. Each position needs a normal at the same index. The caller owns the GL
// objects and frees them with Release.
SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& data) {
  GpuMesh mesh;
  std::vector<float> interleaved;
  interleaved.reserve(data.positions.size() * 6);
  for (std::size_t i = 0; i < data.positions.size(); ++i) {
    const glm::vec3 p = data.positions[i], n = data.normals[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ibo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  // The vertex array has recorded the index buffer and both attributes, so drawing later needs
  // only mesh.vao bound. Unbinding it here keeps later buffer binds from changing that record.
  glBindVertexArray(0);
  mesh.count = static_cast<GLsizei>(data.indices.size());
  return mesh;
}

void SceneRenderer::Release(GpuMesh& mesh) {
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
  if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
  // Zeroed handles make a second Release harmless and tell MeshFor that a custom mesh must be
  // uploaded.
  mesh = GpuMesh{};
}

bool SceneRenderer::Init(std::string& error) {
  program_ = gl::BuildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  if (!shadows_.Init(error) || !particles_.Init(error)) return false;  // Shutdown frees what was made
  uModel_ = glGetUniformLocation(program_, "uModel");
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  uNormal_ = glGetUniformLocation(program_, "uNormal");
  uColor_ = glGetUniformLocation(program_, "uColor");
  uLight_ = glGetUniformLocation(program_, "uLight");
  uEye_ = glGetUniformLocation(program_, "uEye");
  uAmbient_ = glGetUniformLocation(program_, "uAmbient");
  uIntensity_ = glGetUniformLocation(program_, "uIntensity");
  cube_ = Upload(BuildCube());
  sphere_ = Upload(BuildSphere());
  cylinder_ = Upload(BuildCylinder());
  plane_ = Upload(BuildPlane());
  return true;
}

void SceneRenderer::Shutdown() {
  for (GpuMesh* m : {&cube_, &sphere_, &cylinder_, &plane_}) Release(*m);
  for (auto& [key, mesh] : capsules_) Release(mesh);
  capsules_.clear();
  for (auto& [key, custom] : custom_) Release(custom.mesh);
  custom_.clear();
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  shadows_.Shutdown();
  particles_.Shutdown();
}

// Custom meshes are keyed by the renderer's address. Dropping the entry frees its buffers and
// keeps a later renderer at the same address from finding the old mesh.
void SceneRenderer::Forget(const Object& object) {
  const auto* renderer = dynamic_cast<const MeshRenderer*>(&object);
  if (!renderer) return;
  if (auto it = custom_.find(renderer); it != custom_.end()) {
    Release(it->second.mesh);
    custom_.erase(it);
  }
}

const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const MeshRenderer& r, const MeshPart& part) {
  switch (part.shape) {
    case PrimitiveType::Cube: return cube_;
    case PrimitiveType::Sphere: return sphere_;
    case PrimitiveType::Cylinder: return cylinder_;
    case PrimitiveType::Plane: return plane_;
    case PrimitiveType::Capsule: {
      // Capsules are shared by proportion, in steps of a hundredth: 2.004 gives key 200 and a mesh
      // of diameter 1 and height 2. The mesh is built from the rounded key, so it does not depend
      // on which renderer asked first. The clamp keeps keys between 100 and 10000.
      const float proportion = std::clamp(CapsuleProportion(part.size), 1.0f, 100.0f);
      const int key = static_cast<int>(std::lround(proportion * 100.0f));
      auto it = capsules_.find(key);
      if (it == capsules_.end())
        it = capsules_.emplace(key, Upload(BuildCapsule(1.0f, static_cast<float>(key) / 100.0f))).first;
      return it->second;
    }
    case PrimitiveType::Mesh: {
      CustomMesh& custom = custom_[&r];
      // A new entry has no vertex array yet, so it is uploaded whatever its version says;
      // afterwards only a changed meshVersion causes a rebuild.
      if (custom.version != r.meshVersion() || !custom.mesh.vao) {
        Release(custom.mesh);
        custom.mesh = Upload(BuildFlatMesh(r.vertices(), r.triangles()));
        custom.version = r.meshVersion();
      }
      return custom.mesh;
    }
  }
  return cube_;
}

int SceneRenderer::Draw(const Camera& camera, const Lighting& light) {
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const glm::vec3 eye = camera.transform().position();

  std::vector<Item>& opaque = opaque_;
  std::vector<Item>& blended = blended_;
  opaque.clear();
  blended.clear();
  FindObjectsOfType(renderers_);
  for (const MeshRenderer* r : renderers_) {
    if (!r->enabled()) continue;
    for (int i = 0; i < r->subMeshCount(); ++i) {
      const float alpha = r->MaterialFor(i).color.a;
      // Alpha picks the pass: 0 or less is skipped, 0.5 goes to the blended list, 1 to the opaque
      // one.
      if (alpha <= 0.0f) continue;
      const glm::vec3 at = r->transform().localToWorldMatrix() * glm::vec4(r->SubMesh(i).center, 1.0f);
      (alpha < 1.0f ? blended : opaque).push_back({r, i, at});
    }
  }
  // Blended shapes far to near, so nearer ones cover farther ones.
  std::sort(blended.begin(), blended.end(), [&](const Item& a, const Item& b) {
    // Each sub-mesh is placed as a whole by the distance of its centre from the eye: 3, 8 and 5
    // are drawn as 8, 5, 3.
    return glm::distance(a.position, eye) > glm::distance(b.position, eye);
  });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const glm::vec3 lightDirection = glm::normalize(light.direction);
  glUniform3fv(uLight_, 1, glm::value_ptr(lightDirection));
  glUniform3fv(uEye_, 1, glm::value_ptr(eye));
  glUniform1f(uAmbient_, light.ambient);
  glUniform1f(uIntensity_, light.intensity);

  int drawn = 0;
  auto drawOne = [&](const Item& item) {
    const MeshRenderer& r = *item.renderer;
    const GpuMesh& mesh = MeshFor(r, r.SubMesh(item.subMesh));
    if (!mesh.count) return;
    const glm::mat4 model = r.transform().localToWorldMatrix() * r.ShapeMatrix(item.subMesh);
    // The normal matrix below needs an inverse, which a flattened model matrix does not have. The
    // determinant is the volume scale, so a uniform scale under about 0.0001 is dropped too.
    if (std::abs(glm::determinant(glm::mat3(model))) < 1e-12f) return;  // scaled to nothing
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching X by 2
    // halves the normal's X.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(uColor_, 1, glm::value_ptr(r.MaterialFor(item.subMesh).color));
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    ++drawn;
  };
  glDisable(GL_BLEND);
  for (const Item& item : opaque) drawOne(item);
  shadowsDrawn_ = shadows_.Draw(viewProjection);
  // The shadow pass may have bound its own program. The uniforms set above belong to program_ and
  // still hold.
  glUseProgram(program_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended shapes are still hidden by opaque ones in front, but leave no depth that would hide
  // what is drawn after them.
  glDepthMask(GL_FALSE);
  for (const Item& item : blended) drawOne(item);
  glDepthMask(GL_TRUE);
  const ParticleRenderer::DrawStats particles = particles_.Draw(camera.worldToCameraMatrix(), viewProjection);
  particlesDrawn_ = particles.particles;
  particleDrawCalls_ = particles.drawCalls;
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
  return drawn;
}

}  // namespace engine
