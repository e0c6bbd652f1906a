#include "engine/physics/MeshCollider.h"

#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace engine {

namespace {

// The arrays Bullet's mesh interface points into. A base class of the shape below, so it is
// built before, and freed after, the shape that reads it.
struct MeshArrays {
  MeshArrays(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles, const glm::vec3& scale)
      : indices(triangles) {
    coordinates.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
      const glm::vec3 s = v * scale;
      coordinates.insert(coordinates.end(), {s.x, s.y, s.z});
    }
    array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), coordinates.data(), static_cast<int>(3 * sizeof(btScalar)));
  }
  std::vector<btScalar> coordinates;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

class OwnedMeshShape final : private MeshArrays, public btBvhTriangleMeshShape {
 public:
  OwnedMeshShape(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles, const glm::vec3& scale)
      : MeshArrays(vertices, triangles, scale), btBvhTriangleMeshShape(array.get(), true) {}
};

}  // namespace

bool MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
  if (triangles.size() % 3 != 0) return false;
  for (int index : triangles)
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return false;
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ShapeChanged();
  return true;
}

void MeshCollider::SetQuad(float width, float depth) {
  const float x = width * 0.5f, z = depth * 0.5f;
  SetMesh({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}}, {0, 1, 2, 0, 2, 3});
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale) const {
  // Bullet cannot build a tree over no triangles; an empty compound touches nothing.
  if (triangles_.empty()) return std::make_unique<btCompoundShape>();
  return std::make_unique<OwnedMeshShape>(vertices_, triangles_, scale);
}

}  // namespace engine
