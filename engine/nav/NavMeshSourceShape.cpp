/*
 * Converts the component into a bake source, leaving its geometry in local space.
 */
#include "engine/nav/NavMeshSourceShape.h"

#include "engine/core/Transform.h"

namespace engine {

NavMeshBuildSource NavMeshSourceShape::ToBuildSource() const {
  NavMeshBuildSource source;
  switch (shape) {
    case Shape::Box: source = NavMeshBuildSource::Box(center, size, area); break;
    case Shape::Quad: source = NavMeshBuildSource::Quad(center, size.x, size.z, area); break;
    case Shape::Mesh:
      source.vertices = vertices;
      source.indices = triangles;
      source.area = area;
      break;
  }
  // Set after the switch, because a factory's result replaces the whole source, transform
  // included.
  source.transform = transform().localToWorldMatrix();
  return source;
}

}  // namespace engine
