/*
 * Bakes small hand-made scenes and checks what the mesh answers to point sampling and path
 * queries. NavMesh is driven through static calls, so a query reads whatever the last successful
 * bake left behind, and a failed bake or an engine reset leaves nothing to read. Tests on
 * EngineTest bake their own geometry first. Those on NavTest query at once and rely on their
 * fixture for the mesh of a floor with a block at the origin.
 */
#include "NavFixture.h"

#include "engine/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>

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
};

}  // namespace

TEST_F(EngineTest, BadGeometryFailsTheBakeWithOneLineAndLeavesNoMesh) {
  NavMeshBuildSource badIndex = NavMeshBuildSource::Quad({0, 0, 0}, 20, 20);
  // The quad has 4 vertices, so valid indices are 0 to 3. Position 4 belongs to the second
  // triangle; the first one stays intact, and the bake must still fail as a whole.
  badIndex.indices[4] = 7;
  NavMeshBuildSource badArea = NavMeshBuildSource::Quad({0, 0, 0}, 20, 20, 16);
  NavMeshBuildSource ragged = NavMeshBuildSource::Quad({0, 0, 0}, 20, 20);
  // Leaves the last triangle one index short.
  ragged.indices.pop_back();
  // The box has a top that faces up, yet an obstacle alone offers nothing to walk on. The 0.6 m
  // floor does have walkable triangles, but its centre is only 0.3 m from each edge, so trimming
  // by the agent's radius uses it up and the message differs.
  const BadBake cases[] = {
      {"faces pointing down", {ReversedFloor()}, "no walkable triangle"},
      {"obstacles only", {NavMeshBuildSource::Box({0, 1, 0}, {4, 2, 4})}, "no walkable triangle"},
      {"index out of range", {badIndex}, "index 7 outside its 4 vertices"},
      {"area out of range", {badArea}, "area 16"},
      {"index count not a multiple of 3", {ragged}, "not a multiple of 3"},
      {"floor narrower than the agent", {NavMeshBuildSource::Quad({0, 0, 0}, 0.6f, 0.6f)}, "nothing is left"},
      {"nothing at all", {}, "no walkable triangle"},
  };
  for (const BadBake& c : cases) {
    SCOPED_TRACE(c.name);
    // A good bake comes first in each round, so that IsBaked() returning false below means the
    // failed bake removed a mesh, not that there was none.
    ASSERT_TRUE(NavMesh::Bake(FloorWithBlock()));
    // Opened after the good bake, so the count of one error line covers the failing bake alone.
    engine::LogCapture capture;
    EXPECT_FALSE(NavMesh::Bake(c.sources));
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
