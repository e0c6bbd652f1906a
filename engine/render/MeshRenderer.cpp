/*
 * Holds a renderer's shapes as numbered sub-meshes and answers, per index, which primitive,
 * material and local matrix to draw with. ShapeMatrix builds on SubMesh, so both treat an
 * out-of-range index as the main shape.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

bool MeshRenderer::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
  if (triangles.size() % 3 != 0) return false;
  // Every index is checked before anything is moved, so a rejected mesh changes no member.
  for (int index : triangles)
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return false;
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shape = PrimitiveType::Mesh;
  ++meshVersion_;
  return true;
}

MeshPart MeshRenderer::SubMesh(int index) const {
  // Parts are numbered from 1, so index 2 reads parts[1].
  if (index <= 0 || index > static_cast<int>(parts.size())) return MeshPart{shape, size, center, glm::vec3(0.0f)};
  return parts[static_cast<std::size_t>(index - 1)];
}

const Material& MeshRenderer::MaterialFor(int index) const {
  static const Material kDefault;
  if (materials.empty()) return kDefault;
  const std::size_t i = index < 0 ? 0 : static_cast<std::size_t>(index);
  return materials[std::min(i, materials.size() - 1)];
}

glm::mat4 MeshRenderer::ShapeMatrix(int index) const {
  const MeshPart part = SubMesh(index);
  glm::vec3 scale = part.size;
  switch (part.shape) {
    // A capsule's mesh is built for its proportions at diameter 1 (see CapsuleProportion).
    case PrimitiveType::Sphere:
    // Size.y is left out because the mesh already carries it: size (2, 6) gives proportion 3, and
    // scaling that by 2 makes it 2 wide and 6 tall.
    case PrimitiveType::Capsule: scale = glm::vec3(part.size.x); break;
    case PrimitiveType::Cylinder: scale = glm::vec3(part.size.x, part.size.y, part.size.x); break;
    case PrimitiveType::Plane: scale = glm::vec3(part.size.x, 1.0f, part.size.z); break;
    case PrimitiveType::Cube:
    case PrimitiveType::Mesh: break;
  }
  glm::mat4 m = glm::translate(glm::mat4(1.0f), part.center);
  if (part.rotation != glm::vec3(0.0f)) m *= glm::mat4_cast(EulerToQuat(part.rotation));
  // Scale applies first, then rotation, then the offset, so center is not scaled.
  return m * glm::scale(glm::mat4(1.0f), scale);
}

float CapsuleProportion(glm::vec3 size) { return size.x > 0.0f ? size.y / size.x : 1.0f; }

}  // namespace engine
