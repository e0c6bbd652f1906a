#pragma once
// Draws the loaded scenes through a camera: every enabled MeshRenderer's opaque sub-meshes,
// lit by one directional light plus ambient light, then the blob shadows on them, then the
// blended sub-meshes far to near, then the particles far to near. Internal to engine/render;
// needs a current GL context.
#include "engine/render/GL.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShadowRenderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
struct MeshPart;
class Object;

struct Lighting {
  /// Direction the light shines along (world space).
  glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f));
  float intensity = 0.75f;
  float ambient = 0.35f;
};

class SceneRenderer {
 public:
  bool Init(std::string& error);
  void Shutdown();
  /// Returns the number of shapes (sub-meshes) drawn.
  int Draw(const Camera& camera, const Lighting& light);
  void Forget(const Object& object);
  /// What the last Draw put on screen besides shapes.
  int lastShadows() const { return shadowsDrawn_; }
  int lastParticles() const { return particlesDrawn_; }
  int lastParticleDrawCalls() const { return particleDrawCalls_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct CustomMesh {
    GpuMesh mesh;
    std::uint32_t version = 0;
  };
  static GpuMesh Upload(const MeshData& data);
  static void Release(GpuMesh& mesh);
  const GpuMesh& MeshFor(const MeshRenderer& renderer, const MeshPart& part);

  GLuint program_ = 0;
  GLint uModel_ = -1, uViewProjection_ = -1, uNormal_ = -1, uColor_ = -1, uLight_ = -1, uEye_ = -1, uAmbient_ = -1,
        uIntensity_ = -1;
  GpuMesh cube_, sphere_, cylinder_, plane_;
  std::map<int, GpuMesh> capsules_;  // by proportion in hundredths
  std::unordered_map<const MeshRenderer*, CustomMesh> custom_;
  ShadowRenderer shadows_;
  ParticleRenderer particles_;
  // The frame's lists, kept so that frames reuse their memory. One entry per sub-mesh: its
  // material decides whether it is opaque or blended.
  struct Item {
    const MeshRenderer* renderer;
    int subMesh;
    glm::vec3 position;
  };
  std::vector<MeshRenderer*> renderers_;
  std::vector<Item> opaque_, blended_;
  int shadowsDrawn_ = 0, particlesDrawn_ = 0, particleDrawCalls_ = 0;
};

}  // namespace engine
