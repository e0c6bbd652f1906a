/*
 * Builds vertex positions, normals and triangle indices in memory, without touching GL. Round
 * shapes share one path: a profile of radius and height is listed from bottom to top, and Revolve
 * sweeps it around Y. Flat faces come from AddQuad and AddDisc. These helpers append to the mesh
 * they are given and offset their indices by the vertices already there, so one mesh can be put
 * together from several pieces. Each position gets exactly one normal at the same index.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The corners go around the edge, and the quad is split along a-c. Its four vertices are not
// shared with neighbouring faces, so every cube edge stays hard.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {normal, normal, normal, normal});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution around Y from a profile of (radius, y, normal radius, normal y).
struct ProfilePoint {
  float radius, y;
  glm::vec2 normal;  // (outwards, up)
};

void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (const ProfilePoint& p : profile) {
    // The first vertex of each ring is repeated at the full turn (24 segments give 25 vertices),
    // so the indices below never have to wrap around.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::cos(a), cz = std::sin(a);
      m.positions.emplace_back(p.radius * cx, p.y, p.radius * cz);
      m.normals.push_back(glm::normalize(glm::vec3(p.normal.x * cx, p.normal.y, p.normal.x * cz)));
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  // Joins each ring to the one above it. With 24 segments, base 0, r = 1 and s = 0, the corners
  // are 25, 26, 50 and 51. Writing `r + 1 <` keeps an empty profile from underflowing the unsigned
  // size.
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t i0 = base + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
      m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
    }
  }
}

// The disc has a rim of its own instead of reusing the side's ring, because a vertex holds one
// normal and the side's point outwards.
void AddDisc(MeshData& m, float radius, float y, bool up, int segments) {
  const auto centre = static_cast<std::uint32_t>(m.positions.size());
  const glm::vec3 normal{0.0f, up ? 1.0f : -1.0f, 0.0f};
  m.positions.emplace_back(0.0f, y, 0.0f);
  m.normals.push_back(normal);
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.positions.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
    m.normals.push_back(normal);
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Quarter-circle profile of a hemisphere of `radius` whose equator is at `y0`.
void AppendCap(std::vector<ProfilePoint>& profile, float radius, float y0, bool top, int rings) {
  for (int i = 0; i <= rings; ++i) {
    // From the pole to the equator for the bottom cap, from the equator to the pole for the top.
    const float t = static_cast<float>(i) / static_cast<float>(rings);
    // With 8 rings the bottom cap runs from -90 to 0 degrees and the top one from 0 to 90. The
    // cosine and sine are also the unit normal.
    const float angle = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
    const float c = std::cos(angle), s = std::sin(angle);
    profile.push_back({radius * c, y0 + radius * s, {c, s}});
  }
}

}  // namespace

MeshData BuildCube() {
  MeshData m;
  const float h = 0.5f;
  AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  return m;
}

MeshData BuildSphere(int segments, int rings) {
  MeshData m;
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    // With 16 rings, i = 0 is the bottom pole, i = 8 the equator and i = 16 the top pole.
    const float angle = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(rings);
    const float c = std::cos(angle), s = std::sin(angle);
    profile.push_back({0.5f * c, 0.5f * s, {c, s}});
  }
  Revolve(m, profile, segments);
  return m;
}

MeshData BuildCylinder(int segments) {
  MeshData m;
  Revolve(m, {{0.5f, -0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}}, segments);
  AddDisc(m, 0.5f, 0.5f, true, segments);
  AddDisc(m, 0.5f, -0.5f, false, segments);
  return m;
}

MeshData BuildPlane() {
  MeshData m;
  AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

MeshData BuildCapsule(float diameter, float height, int segments, int ringsPerCap) {
  MeshData m;
  const float radius = diameter * 0.5f;
  // Diameter 1 and height 2 give 0.5, so the top pole lies at 1. Height 0.5 would give -0.25,
  // which would push the caps into each other, so it is held at 0.
  const float half = std::max(0.0f, height * 0.5f - radius);  // half the straight part
  std::vector<ProfilePoint> profile;
  AppendCap(profile, radius, -half, false, ringsPerCap);
  AppendCap(profile, radius, half, true, ringsPerCap);
  // The caps each bring an equator ring, and the band between the two rings is the straight side.
  Revolve(m, profile, segments);
  return m;
}

MeshData BuildFlatMesh(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles) {
  MeshData m;
  // One or two indices left over at the end are ignored. The indices themselves must name existing
  // vertices, as they are used unchecked.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const glm::vec3 a = vertices[static_cast<std::size_t>(triangles[i])];
    const glm::vec3 b = vertices[static_cast<std::size_t>(triangles[i + 1])];
    const glm::vec3 c = vertices[static_cast<std::size_t>(triangles[i + 2])];
    glm::vec3 n = glm::cross(b - a, c - a);
    // A triangle without area has a zero cross product, which cannot be normalized, so it gets an
    // upward normal.
    n = glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {n, n, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
  }
  return m;
}

}  // namespace engine
