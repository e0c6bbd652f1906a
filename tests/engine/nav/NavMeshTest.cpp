#include "NavFixture.h"

#include "engine/core/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

using engine::NavMesh;
namespace NavMeshAreas = engine::NavMeshAreas;
using engine::NavMeshBuildSource;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using navtest::FloorWithBlock;
using navtest::InsideBlock;

namespace {

// Swapping the last two indices of each triangle turns (a, b, c) into (a, c, b), which flips its
// normal from up to down. The vertices and the index range stay valid, so facing is the one thing
// wrong with this floor.
NavMeshBuildSource ReversedFloor() {
  NavMeshBuildSource floor = NavMeshBuildSource::Quad({0, 0, 0}, 20, 20);
  for (std::size_t t = 0; t < floor.indices.size(); t += 3) std::swap(floor.indices[t + 1], floor.indices[t + 2]);
  return floor;
}

struct BadBake {
  const char* name;
  std::vector<NavMeshBuildSource> sources;
  const char* reason;  // part of the one error line
  engine::NavMeshBuildSettings settings{};
};

}  // namespace

TEST_F(EngineTest, BadGeometryFailsTheBakeWithOneLineAndLeavesNoMesh) {
  NavMeshBuildSource badIndex = NavMeshBuildSource::Quad({0, 0, 0}, 20, 20);
  badIndex.indices[4] = 7;
  NavMeshBuildSource badArea = NavMeshBuildSource::Quad({0, 0, 0}, 20, 20, 16);
  NavMeshBuildSource ragged = NavMeshBuildSource::Quad({0, 0, 0}, 20, 20);
  ragged.indices.pop_back();
  NavMeshBuildSource justPastTheEnd = NavMeshBuildSource::Quad({0, 0, 0}, 20, 20);
  justPastTheEnd.indices[5] = 4;
  engine::NavMeshBuildSettings negativeRadius;
  negativeRadius.agentRadius = -0.1f;
  negativeRadius.cellSize = 0.2f;  // a voxel size that does not come from the radius
  const BadBake cases[] = {
      {"faces pointing down", {ReversedFloor()}, "no walkable triangle"},
      {"obstacles only", {NavMeshBuildSource::Box({0, 1, 0}, {4, 2, 4})}, "no walkable triangle"},
      {"index out of range", {badIndex}, "index 7 outside its 4 vertices"},
      {"index one past the last vertex", {justPastTheEnd}, "index 4 outside its 4 vertices"},
      {"negative agent radius", {NavMeshBuildSource::Quad({0, 0, 0}, 20, 20)}, "no usable voxel size", negativeRadius},
      {"area out of range", {badArea}, "area 16"},
      {"index count not a multiple of 3", {ragged}, "not a multiple of 3"},
      {"floor narrower than the agent", {NavMeshBuildSource::Quad({0, 0, 0}, 0.6f, 0.6f)}, "nothing is left"},
      {"nothing at all", {}, "no walkable triangle"},
  };
  for (const BadBake& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(NavMesh::Bake(FloorWithBlock()));
    engine::LogCapture capture;
    EXPECT_FALSE(NavMesh::Bake(c.sources, c.settings));
    EXPECT_FALSE(NavMesh::IsBaked());  // the previous map's mesh does not linger
    const auto errors = capture.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::StartsWith("NavMesh bake failed: "));
    EXPECT_THAT(errors[0], ::testing::HasSubstr(c.reason));
  }
}

TEST_F(NavTest, SamplePositionFindsTheNearestPointWithinTheRadiusOnly) {
  struct Case {
    const char* name;
    glm::vec3 point;
    float maxDistance;
    // One bit per area, so area n is allowed by 1 << n.
    int areaMask;
    bool found;
  };
  // The rows come in pairs around a limit. From the block's centre the nearest mesh is more than 1
  // m and less than 3 m away, so radius 1 misses and radius 3 hits. A negative radius is a plain
  // miss even for a point on the floor.
  const Case cases[] = {
      {"on the open floor", {5, 0, 5}, 0.5f, NavMesh::AllAreas, true},
      {"a metre above the floor, small radius", {5, 1, 5}, 0.5f, NavMesh::AllAreas, false},
      {"a metre above the floor, radius 1", {5, 1, 5}, 1.0f, NavMesh::AllAreas, true},
      {"centre of the block", {0, 0, 0}, 1.0f, NavMesh::AllAreas, false},
      {"centre of the block, radius 3", {0, 0, 0}, 3.0f, NavMesh::AllAreas, true},
      {"against the block", {2.2f, 0, 0}, 1.0f, NavMesh::AllAreas, true},
      {"beyond the floor's edge", {12, 0, 0}, 1.0f, NavMesh::AllAreas, false},
      {"just past the floor's edge", {10.2f, 0, 0}, 1.5f, NavMesh::AllAreas, true},
      {"only the jump area allowed", {5, 0, 5}, 0.5f, 1 << NavMeshAreas::Jump, false},
      {"only the walkable area allowed", {5, 0, 5}, 0.5f, 1 << NavMeshAreas::Walkable, true},
      {"negative radius", {5, 0, 5}, -1.0f, NavMesh::AllAreas, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    ASSERT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.areaMask), c.found);
    EXPECT_EQ(hit.hit, c.found);
    // A miss still fills in the hit: the query point comes back unchanged with an infinite
    // distance, so no value from an earlier query can pass for a result.
    if (!c.found) {
      EXPECT_EQ(hit.position, c.point);
      EXPECT_TRUE(std::isinf(hit.distance));
      continue;
    }
    // The distance is measured in 3D, so height counts: the point 1 m above the floor is about 1 m
    // away although the mesh lies right below it.
    EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.point), 1e-4f);
    EXPECT_LE(hit.distance, c.maxDistance);
    EXPECT_EQ(hit.mask, 1 << NavMeshAreas::Walkable);
    // The block and a strip one agent radius wide around it are not part of the mesh.
    EXPECT_FALSE(InsideBlock(hit.position, 0.4f)) << hit.position.x << ", " << hit.position.z;
    EXPECT_LT(std::abs(hit.position.x), navtest::kHalfFloor);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);  // the surface sits within a voxel of the floor
  }
}

// Over open floor only the height may change. The tolerance of 1e-4 on x and z would catch a
// result snapped to a voxel or to a polygon corner.
TEST_F(NavTest, OpenFloorPointsProjectStraightDown) {
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({-5, 0.5f, 7}, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, -5.0f, 1e-4f);
  EXPECT_NEAR(hit.position.z, 7.0f, 1e-4f);
}

TEST_F(EngineTest, TallObstaclesAreSolidAllTheWayThrough) {
  // Its faces alone would leave the ground inside a 3 m box with room to stand.
  ASSERT_TRUE(NavMesh::Bake({NavMeshBuildSource::Quad({0, 0, 0}, 20, 20), NavMeshBuildSource::Box({0, 1.5f, 0}, {4, 3, 4})}));
  NavMeshHit hit;
  // The box spans x and z from -2 to 2, so a 1 m search from its centre cannot reach the floor
  // outside. A hit here could only come from mesh inside the box.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 3, 0}, hit, 1.0f, NavMesh::AllAreas));  // nor is its top walkable
  EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
}

// An obstacle's inside is not walkable even for an agent without radius, whatever the shape
// of its footprint: a narrow pillar, a triangular prism.
TEST_F(EngineTest, AnObstaclesInsideIsNeverWalkable) {
  NavMeshBuildSource prism;
  prism.area = NavMeshAreas::NotWalkable;
  prism.vertices = {{2, 0, 2}, {5, 0, 2}, {3.5f, 0, 5}, {2, 4, 2}, {5, 4, 2}, {3.5f, 4, 5}};
  prism.indices = {0, 2, 1, 3, 4, 5, 0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 2, 0, 3, 2, 3, 5};
  struct Row {
    const char* what;
    NavMeshBuildSource obstacle;
    std::vector<glm::vec3> inside;  // the first one central
  };
  const Row rows[] = {
      {"a pillar 0.9 m across",
       NavMeshBuildSource::Box({-4, 2, -4}, {0.9f, 4, 0.9f}),
       {{-4, 0, -4}, {-4.25f, 0, -4.25f}, {-3.75f, 0, -4.25f}, {-4.25f, 0, -3.75f}, {-3.75f, 0, -3.75f}}},
      {"a triangular prism", prism, {{3.5f, 0, 3}, {2.6f, 0, 2.4f}, {4.4f, 0, 2.4f}, {3.5f, 0, 4.2f}}},
  };
  engine::NavMeshBuildSettings noRadius;  // fine voxels, so that even a narrow inside has room,
  noRadius.agentRadius = 0.0f;
  noRadius.cellSize = 0.05f;
  noRadius.minRegionArea = 0.0f;  // and no inside too small to count
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const glm::vec3 centre = row.inside.front();
    ASSERT_TRUE(NavMesh::Bake({NavMeshBuildSource::Quad(centre, 7, 7), row.obstacle}, noRadius));
    NavMeshHit hit;
    for (const glm::vec3& p : row.inside)
      EXPECT_FALSE(NavMesh::SamplePosition(p, hit, 0.1f, NavMesh::AllAreas)) << p.x << ", " << p.z;
    EXPECT_FALSE(NavMesh::SamplePosition(centre + glm::vec3(0, 4, 0), hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition(centre + glm::vec3(0, 0, -2.5f), hit, 0.1f, NavMesh::AllAreas));
  }
}

TEST_F(EngineTest, SourcesArePlacedByTheirTransform) {
  NavMeshBuildSource floor = NavMeshBuildSource::Quad({0, 0, 0}, 4, 4);
  floor.transform = glm::translate(glm::mat4(1.0f), glm::vec3(50, 3, 0));
  ASSERT_TRUE(NavMesh::Bake({floor}));
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({50, 3, 0}, hit, 0.5f, NavMesh::AllAreas));
  // The quad's own vertices lie around the origin; nothing may be baked there once the transform
  // has moved them to x = 50.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
}

TEST_F(EngineTest, TriangleSoupBakeAndRebakeReplaceTheMesh) {
  const std::vector<glm::vec3> vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
  // Both triangles wind so that they face up: for 0, 1, 2 the edges (0, 0, 20) and (20, 0, 20)
  // have the cross product (0, 400, 0).
  ASSERT_TRUE(NavMesh::Bake(vertices, {0, 1, 2, 0, 2, 3}));
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
  ASSERT_TRUE(NavMesh::Bake(FloorWithBlock()));
  // The same point was found a moment ago and now lies inside the block, so the second bake
  // replaced the first mesh instead of adding to it.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
  engine::Engine::Reset();
  EXPECT_FALSE(NavMesh::IsBaked());
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavTest, CalculatePathGoesAroundTheBlock) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Start, at least one bend and end.
  ASSERT_GE(path.corners.size(), 3u);  // a straight line would cross the block
  EXPECT_NEAR(path.corners.front().x, -6.0f, 1e-3f);
  EXPECT_NEAR(path.corners.back().x, 6.0f, 1e-3f);
  for (std::size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(navtest::SegmentCrossesBlock(path.corners[i - 1], path.corners[i])) << "segment " << i;
}

TEST_F(EngineTest, CalculatePathToAnotherIslandIsPartial) {
  // The quads cover x from -10 to -2 and from 2 to 10, which leaves a 4 m gap no path can cross.
  ASSERT_TRUE(NavMesh::Bake({NavMeshBuildSource::Quad({-6, 0, 0}, 8, 8), NavMeshBuildSource::Quad({6, 0, 0}, 8, 8)}));
  NavMeshPath path;
  // A partial path still counts as success, so callers must read the status to learn whether the
  // goal was reached.
  ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_LT(path.corners.back().x, -2.0f + 0.01f);  // ends at the near island's edge
  // The island ends at x = -2 and its mesh stops an agent's radius short of that, so the last
  // corner falls between -3 and -2.
  EXPECT_GT(path.corners.back().x, -3.0f);

  // The goal is 20 m beyond the far island, with no mesh near it. The path object is reused on
  // purpose: the corners of the partial path above must be cleared when the call fails.
  EXPECT_FALSE(NavMesh::CalculatePath({-6, 0, 0}, {30, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_TRUE(path.corners.empty());
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

// The shapes handed to the bake: each triangle lies on one face of the shape, faces out of it
// (cross(b - a, c - a) along the face's outward axis), and the two triangles of a face cover it.
TEST(NavMeshBuildSourceTest, ShapesAreTrianglesOnTheirFacesWoundOutwards) {
  struct Row {
    const char* what;
    NavMeshBuildSource source;
    glm::vec3 center, size;  // a quad has no height
    int faces;
  };
  const Row rows[] = {
      {"a quad faces up", NavMeshBuildSource::Quad({1, 2, 3}, 4, 6), {1, 2, 3}, {4, 0, 6}, 1},
      {"a box faces out on all six sides", NavMeshBuildSource::Box({-1, 0.5f, 2}, {2, 3, 4}), {-1, 0.5f, 2}, {2, 3, 4}, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const NavMeshBuildSource& s = row.source;
    ASSERT_EQ(s.indices.size(), static_cast<std::size_t>(row.faces) * 6);
    std::map<std::pair<int, int>, float> areaByFace;  // (axis, side) -> area covered
    std::map<std::pair<int, int>, std::set<std::array<float, 3>>> cornersByFace;
    std::map<std::pair<int, int>, std::vector<std::array<glm::vec2, 3>>> trianglesByFace;  // in the face's plane
    for (std::size_t t = 0; t < s.indices.size(); t += 3) {
      SCOPED_TRACE(testing::Message() << "triangle " << t / 3);
      const glm::vec3 a = s.vertices.at(static_cast<std::size_t>(s.indices[t]));
      const glm::vec3 b = s.vertices.at(static_cast<std::size_t>(s.indices[t + 1]));
      const glm::vec3 c = s.vertices.at(static_cast<std::size_t>(s.indices[t + 2]));
      const glm::vec3 normal = glm::cross(b - a, c - a);
      int axis = 0;
      for (int i = 1; i < 3; ++i)
        if (std::abs(normal[i]) > std::abs(normal[axis])) axis = i;
      const int side = normal[axis] > 0 ? 1 : -1;
      for (int i = 0; i < 3; ++i) {
        if (i != axis) {
          EXPECT_EQ(normal[i], 0.0f) << "not on a face of the shape";
        }
      }
      for (const glm::vec3& p : {a, b, c}) {
        cornersByFace[{axis, side}].insert({p.x, p.y, p.z});
        EXPECT_FLOAT_EQ(p[axis], row.center[axis] + side * row.size[axis] / 2) << "off the outward face";
        for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(p[i] - row.center[i]), row.size[i] / 2 + 1e-5f);
      }
      areaByFace[{axis, side}] += std::abs(normal[axis]) / 2;
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      auto flat = [&](const glm::vec3& p) { return glm::vec2(p[u] - row.center[u], p[v] - row.center[v]); };
      trianglesByFace[{axis, side}].push_back({flat(a), flat(b), flat(c)});
    }
    ASSERT_EQ(areaByFace.size(), static_cast<std::size_t>(row.faces));
    if (row.faces == 1) {
      EXPECT_EQ(areaByFace.begin()->first, std::make_pair(1, 1));
    }
    for (const auto& [face, area] : areaByFace) {
      const int u = (face.first + 1) % 3, v = (face.first + 2) % 3;
      EXPECT_FLOAT_EQ(area, row.size[u] * row.size[v]) << "axis " << face.first << " side " << face.second;
      EXPECT_EQ(cornersByFace[face].size(), 4u) << "axis " << face.first << " side " << face.second;
      // Points off both diagonals, one near each corner from either side: each in one triangle only.
      auto inside = [](const glm::vec2& p, const std::array<glm::vec2, 3>& t) {
        auto edge = [&](const glm::vec2& a, const glm::vec2& b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        const float e0 = edge(t[0], t[1]), e1 = edge(t[1], t[2]), e2 = edge(t[2], t[0]);
        return (e0 > 0 && e1 > 0 && e2 > 0) || (e0 < 0 && e1 < 0 && e2 < 0);
      };
      for (float su : {-1.0f, 1.0f})
        for (float sv : {-1.0f, 1.0f})
          for (const glm::vec2& share : {glm::vec2(0.4f, 0.2f), glm::vec2(0.2f, 0.4f)}) {
            const glm::vec2 p(su * share.x * row.size[u], sv * share.y * row.size[v]);
            const auto& triangles = trianglesByFace[face];
            EXPECT_EQ(std::count_if(triangles.begin(), triangles.end(), [&](const auto& t) { return inside(p, t); }), 1)
                << "axis " << face.first << " side " << face.second << " at " << p.x << ", " << p.y;
          }
    }
  }
}

// The edges of SamplePosition's reach, measured from the mesh itself: a point whose nearest
// mesh point is just inside the radius along one axis is found; the search box is a cube but
// only its sphere counts; a radius of 0 finds a point that lies on the mesh.
TEST_F(NavTest, SamplePositionReachesExactlyItsRadius) {
  NavMeshHit probe;
  ASSERT_TRUE(NavMesh::SamplePosition({5, 0.5f, 5}, probe, 1.0f, NavMesh::AllAreas));
  const float floorY = probe.position.y;
  ASSERT_TRUE(NavMesh::SamplePosition({15, floorY, 5}, probe, 6.0f, NavMesh::AllAreas));
  const float edgeX = probe.position.x;  // the mesh's +x edge, along z = 5
  ASSERT_TRUE(NavMesh::SamplePosition({5, floorY, 15}, probe, 6.0f, NavMesh::AllAreas));
  const float edgeZ = probe.position.z;  // the mesh's +z edge, along x = 5
  const float r = 0.5f;
  const float justInside = r - 0.0005f;
  struct Row {
    const char* what;
    glm::vec3 point;
    float maxDistance;
    bool found;
  };
  const Row rows[] = {
      {"beyond the x edge, just inside the radius", {edgeX + justInside, floorY, 5}, r, true},
      {"beyond the z edge, just inside the radius", {5, floorY, edgeZ + justInside}, r, true},
      {"above the floor, just inside the radius", {5, floorY + justInside, 5}, r, true},
      {"below the floor, just inside the radius", {5, floorY - justInside, 5}, r, true},
      {"beyond the x edge, just outside the radius", {edgeX + r + 0.01f, floorY, 5}, r, false},
      {"in the cube's corner, outside its sphere", {edgeX + 0.8f * r, floorY + 0.8f * r, 5}, r, false},
      {"on the mesh with a radius of 0", {5, floorY, 5}, 0.0f, true},
      {"not a number", {std::nanf(""), floorY, 5}, r, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(row.point, hit, row.maxDistance, NavMesh::AllAreas), row.found);
    if (row.found) {
      EXPECT_LE(hit.distance, row.maxDistance);
    }
  }
}

// Without a mesh, and from a point far from it, there is nothing to find or to plan.
TEST_F(EngineTest, NothingIsFoundOrPlannedAwayFromAMesh) {
  NavMeshHit hit;
  NavMeshPath path;
  EXPECT_EQ(NavMesh::polygonCount(), 0);
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::CalculatePath({-6, 0, 6}, {6, 0, 6}, NavMesh::AllAreas, path));

  ASSERT_TRUE(NavMesh::Bake({NavMeshBuildSource::Quad({0, 0, 0}, 4, 4)}));
  EXPECT_EQ(NavMesh::polygonCount(), 1) << "a small square floor is one polygon";
  ASSERT_TRUE(NavMesh::Bake(FloorWithBlock()));
  EXPECT_GT(NavMesh::polygonCount(), 1);
  EXPECT_FALSE(NavMesh::CalculatePath({-30, 0, 6}, {6, 0, 6}, NavMesh::AllAreas, path));  // from off the mesh
  EXPECT_TRUE(path.corners.empty());
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  NavMesh::Clear();
  EXPECT_EQ(NavMesh::polygonCount(), 0);
}

namespace {

// Detour's allocator for one test: counts what is live and can refuse the n-th block of one size.
struct DetourAllocations {
  static inline long live = 0;
  static inline std::size_t refusedSize = 0;  // 0: refuse nothing
  static inline int refusedTurn = 0;          // 1: the first block of that size
  static void* Alloc(std::size_t size, dtAllocHint) {
    if (size == refusedSize && --refusedTurn == 0) return nullptr;
    ++live;
    return std::malloc(size);
  }
  static void Free(void* p) {
    if (p) --live;
    std::free(p);
  }
  DetourAllocations() {
    live = 0;
    refusedSize = 0;
    dtAllocSetCustom(Alloc, Free);
  }
  ~DetourAllocations() { dtAllocSetCustom(nullptr, nullptr); }
};

}  // namespace

// Detour memory: a mesh frees all it took when it goes, and a mesh that cannot get memory
// fails its bake or load with one line, keeps nothing and leaves nothing behind.
TEST_F(EngineTest, DetourMemoryIsGivenBackAndItsShortageIsOneError) {
  std::string error;
  const std::vector<std::uint8_t> file = NavMesh::BakeToFile(FloorWithBlock(), {}, error);
  ASSERT_FALSE(file.empty()) << error;
  NavMesh::Clear();
  struct Row {
    const char* what;
    std::size_t refused;
    int turn;
    const char* reason;  // nullptr: the bake succeeds
  };
  // Detour takes, in this order, the mesh object, its tile array (one tile) and the query
  // object; blocks of one size count their turns across all three.
  const int tileTurn = 1 + (sizeof(dtMeshTile) == sizeof(dtNavMesh));
  const int queryTurn = 1 + (sizeof(dtNavMeshQuery) == sizeof(dtNavMesh)) + (sizeof(dtNavMeshQuery) == sizeof(dtMeshTile));
  const Row rows[] = {
      {"enough memory", 0, 0, nullptr},
      {"no memory for the mesh", sizeof(dtNavMesh), 1, "cannot allocate the Detour mesh"},
      {"no memory for the mesh's tiles", sizeof(dtMeshTile), tileTurn, "cannot allocate the Detour mesh"},
      {"no memory for the path query", sizeof(dtNavMeshQuery), queryTurn, "cannot set up the path query"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DetourAllocations allocations;
    DetourAllocations::refusedSize = row.refused;
    DetourAllocations::refusedTurn = row.turn;
    engine::LogCapture log;
    EXPECT_EQ(NavMesh::Bake(FloorWithBlock()), row.reason == nullptr);
    EXPECT_EQ(NavMesh::IsBaked(), row.reason == nullptr);
    if (row.reason) {
      const auto errors = log.Messages(engine::LogLevel::Error);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_THAT(errors[0], ::testing::HasSubstr(row.reason));
    }
    NavMesh::Clear();
    EXPECT_EQ(DetourAllocations::live, 0) << "Detour blocks left behind";
  }
  {
    SCOPED_TRACE("baking to a file");
    DetourAllocations allocations;
    EXPECT_EQ(NavMesh::BakeToFile(FloorWithBlock(), {}, error), file);
    EXPECT_EQ(DetourAllocations::live, 0) << "Detour blocks left behind";
  }
}
