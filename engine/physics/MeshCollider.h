#pragma once
// A static triangle mesh (ground, walls). It never moves with a Rigidbody: it stays a static
// collider even under one. A triangle (a, b, c) faces the side that (b - a) x (c - a) points
// to; ray casts hit front faces only, so a floor seen from above is wound like
// a = (0,0,0), b = (0,0,1), c = (1,0,0). Vertices are in the object's local space.
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

class MeshCollider : public Collider {
 public:
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  /// Three vertex indices per triangle.
  const std::vector<int>& triangles() const { return triangles_; }
  /// Replaces the mesh. Returns false (and keeps the old mesh) when the index count is not a
  /// multiple of three or an index is out of range.
  bool SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
  /// An upward-facing rectangle of width (X) by depth (Z) centred on the origin.
  void SetQuad(float width, float depth);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
  bool AlwaysStatic() const override { return true; }

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace engine
