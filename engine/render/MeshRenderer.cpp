#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

bool MeshRenderer::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
  if (triangles.size() % 3 != 0) return false;
  for (int index : triangles)
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return false;
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shape = PrimitiveType::Mesh;
  ++meshVersion_;
  return true;
}

glm::mat4 MeshRenderer::ShapeMatrix() const {
  glm::vec3 scale = size;
  switch (shape) {
    // A capsule's mesh is built for its proportions at diameter 1 (see CapsuleProportion).
    case PrimitiveType::Sphere:
    case PrimitiveType::Capsule: scale = glm::vec3(size.x); break;
    case PrimitiveType::Cylinder: scale = glm::vec3(size.x, size.y, size.x); break;
    case PrimitiveType::Plane: scale = glm::vec3(size.x, 1.0f, size.z); break;
    case PrimitiveType::Cube:
    case PrimitiveType::Mesh: break;
  }
  return glm::translate(glm::mat4(1.0f), center) * glm::scale(glm::mat4(1.0f), scale);
}

float CapsuleProportion(const MeshRenderer& renderer) {
  return renderer.size.x > 0.0f ? renderer.size.y / renderer.size.x : 1.0f;
}

}  // namespace engine
