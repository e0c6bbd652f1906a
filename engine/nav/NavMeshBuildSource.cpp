#include "engine/nav/NavMeshBuildSource.h"

namespace engine {

NavMeshBuildSource NavMeshBuildSource::Quad(const glm::vec3& center, float sizeX, float sizeZ, int area) {
  const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
  NavMeshBuildSource s;
  s.vertices = {center + glm::vec3(-hx, 0, -hz), center + glm::vec3(-hx, 0, hz), center + glm::vec3(hx, 0, hz),
                center + glm::vec3(hx, 0, -hz)};
  s.indices = {0, 1, 2, 0, 2, 3};
  s.area = area;
  return s;
}

NavMeshBuildSource NavMeshBuildSource::Box(const glm::vec3& center, const glm::vec3& size, int area) {
  const glm::vec3 h = size * 0.5f;
  NavMeshBuildSource s;
  // Corner i has x = +h.x when bit 0 is set, y when bit 1, z when bit 2.
  for (int i = 0; i < 8; ++i)
    s.vertices.push_back(center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  // Each face as a quad (a, b, c, d) wound so that cross(b - a, c - a) points out of the box.
  const int faces[6][4] = {
      {2, 6, 7, 3},  // +y
      {0, 1, 5, 4},  // -y
      {1, 3, 7, 5},  // +x
      {0, 4, 6, 2},  // -x
      {4, 5, 7, 6},  // +z
      {0, 2, 3, 1},  // -z
  };
  for (const auto& f : faces) s.indices.insert(s.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
  s.area = area;
  return s;
}

}  // namespace engine
