#pragma once
// MeshRenderer: draws coloured shapes at its object's pose. A renderer has one or more
// sub-meshes: the main shape (sub-mesh 0: `shape`, `size`, `center`) and any number of
// `parts` (sub-meshes 1, 2, ...), each a built-in primitive with its own size, offset and
// rotation inside the object. So one renderer can hold a box body and its lid.
//
// The shape is one of the built-in primitives or a triangle mesh of its own; `size` scales the
// primitive's natural size:
//
//   Cube      size is the box (1 x 1 x 1 by default)
//   Sphere    diameter size.x
//   Capsule   diameter size.x, total height size.y (ends included), along Y
//   Cylinder  diameter size.x, height size.y, along Y
//   Plane     size.x by size.z on the XZ plane, facing +Y
//   Mesh      the vertices and triangles given to SetMesh, scaled by size (main shape only)
//
// `center` offsets the shape in the object's local space.
//
// Materials: `materials[i]` colours sub-mesh i and may be changed at any time
// (`renderer->materials[1].color = ...`). A sub-mesh past the end of the list uses the last
// material; the list is never empty. Sub-meshes whose colour has alpha below 1 are drawn
// blended, after every opaque shape; alpha 0 hides a sub-mesh.
//
// Shadows: `castShadows` puts a soft blob shadow under the renderer, sized by its footprint,
// on the surfaces of renderers below it that `receiveShadows` (see BlobShadow.h).
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Mesh };

struct Material {
  glm::vec4 color{1.0f};
};

/// One extra built-in primitive of a renderer. `rotation` is in Euler degrees (the engine's
/// Transform order), applied about the part's own centre.
struct MeshPart {
  PrimitiveType shape = PrimitiveType::Cube;
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  glm::vec3 rotation{0.0f};
};

class MeshRenderer : public Behaviour {
 public:
  PrimitiveType shape = PrimitiveType::Cube;
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  std::vector<MeshPart> parts;
  std::vector<Material> materials{Material{}};
  bool castShadows = false;
  bool receiveShadows = true;

  /// Number of sub-meshes: the main shape and the parts.
  int subMeshCount() const { return 1 + static_cast<int>(parts.size()); }
  /// The main shape as a part (no rotation of its own).
  MeshPart SubMesh(int index) const;
  /// The material of sub-mesh `index` (the last one when the list is shorter).
  const Material& MaterialFor(int index) const;

  /// Three indices per triangle, each naming one of the vertices; returns false (and keeps the
  /// previous mesh) otherwise. Sets the shape to Mesh.
  bool SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  /// Grows with every SetMesh, so a renderer knows when to upload again.
  std::uint32_t meshVersion() const { return meshVersion_; }

  /// The main shape's local transform inside its object (center offset and size scale).
  glm::mat4 ShapeMatrix() const { return ShapeMatrix(0); }
  /// Sub-mesh `index`'s local transform inside its object.
  glm::mat4 ShapeMatrix(int index) const;

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<int> triangles_;
  std::uint32_t meshVersion_ = 0;
};

/// Height over diameter of a capsule of this size: its mesh is built at diameter 1 with it.
float CapsuleProportion(glm::vec3 size);
inline float CapsuleProportion(const MeshRenderer& renderer) { return CapsuleProportion(renderer.size); }

}  // namespace engine
