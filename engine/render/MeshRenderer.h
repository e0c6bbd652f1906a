#pragma once
// MeshRenderer: draws a coloured shape at its object's pose. The shape is one of the built-in
// primitives or a triangle mesh of its own; `size` scales the primitive's natural size:
//
//   Cube      size is the box (1 x 1 x 1 by default)
//   Sphere    diameter size.x
//   Capsule   diameter size.x, total height size.y (ends included), along Y
//   Cylinder  diameter size.x, height size.y, along Y
//   Plane     size.x by size.z on the XZ plane, facing +Y
//   Mesh      the vertices and triangles given to SetMesh, scaled by size
//
// `center` offsets the shape in the object's local space. Colours with alpha below 1 are drawn
// blended, after every opaque shape.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Mesh };

class MeshRenderer : public Behaviour {
 public:
  PrimitiveType shape = PrimitiveType::Cube;
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  glm::vec4 color{1.0f};

  /// Three indices per triangle, each naming one of the vertices; returns false (and keeps the
  /// previous mesh) otherwise. Sets the shape to Mesh.
  bool SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  /// Grows with every SetMesh, so a renderer knows when to upload again.
  std::uint32_t meshVersion() const { return meshVersion_; }

  /// The shape's local transform inside its object (center offset and size scale).
  glm::mat4 ShapeMatrix() const;

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<int> triangles_;
  std::uint32_t meshVersion_ = 0;
};

/// Height over diameter of a capsule renderer: its mesh is built at diameter 1 with this height.
float CapsuleProportion(const MeshRenderer& renderer);

}  // namespace engine
