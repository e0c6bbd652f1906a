#pragma once
// Triangle meshes of the built-in shapes, with normals, built in code. Unit shapes are centred
// on the origin: a 1 x 1 x 1 cube, a sphere and a cylinder of diameter 1 (the cylinder 1 high
// along Y), a 1 x 1 plane on XZ facing +Y. A capsule depends on its proportions, so it is
// built to its diameter and height.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<std::uint32_t> indices;  // three per triangle
};

MeshData BuildCube();
MeshData BuildSphere(int segments = 24, int rings = 16);
MeshData BuildCylinder(int segments = 24);
MeshData BuildPlane();
/// Total height includes both hemispherical ends; a height below the diameter gives a sphere.
MeshData BuildCapsule(float diameter, float height, int segments = 24, int ringsPerCap = 8);
/// Flat-shaded mesh from triangles (normals per face).
MeshData BuildFlatMesh(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles);

}  // namespace engine
