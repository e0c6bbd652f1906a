// Meshes baked ahead of time: a loaded file plans the paths a bake plans, and a map whose
// file is missing, stale or corrupt is baked at load after one warning.
#include "NavFixture.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshBakedFile.h"
#include "engine/nav/NavMeshSurface.h"

#include <DetourNavMesh.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using engine::NavMesh;
using engine::NavMeshBuildSettings;
using engine::NavMeshBuildSource;

namespace {

namespace fs = std::filesystem;

// An assets folder of the test's own, holding maps/Test.navmesh when a test writes it.
class BakedMeshTest : public EngineTest {
 protected:
  // The process id in the folder's name keeps test processes running side by side out of each
  // other's files. Resources are unloaded after the path switch, so nothing cached under the old
  // path answers for the new one.
  void SetUp() override {
    EngineTest::SetUp();
    previous_ = engine::Application::dataPath();
    dir_ = fs::temp_directory_path() / ("navmesh-baked-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "maps");
    engine::Application::SetDataPath(dir_);
    engine::Resources::UnloadAll();
  }
  // Undoes SetUp in reverse: the old data path is back before the folder it replaced is deleted,
  // and the base fixture goes last.
  void TearDown() override {
    engine::Resources::UnloadAll();
    engine::Application::SetDataPath(previous_);
    fs::remove_all(dir_);
    EngineTest::TearDown();
  }
  // Unloads first, so that the next load reads these bytes and not a cached copy of an earlier
  // file. The view carries an explicit length because mesh bytes may contain zeros.
  void WriteMesh(const std::vector<std::uint8_t>& bytes) {
    engine::Resources::UnloadAll();
    engine::WriteFileAtomically(dir_ / "maps/Test.navmesh",
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  fs::path dir_;
  fs::path previous_;
};

struct Route {
  glm::vec3 from, to;
};

// The first four straight lines run through the block around the origin, so their paths must bend;
// the fourth, for example, passes x = 0 at z = -1. The last runs beside the block at z = 3.
const Route kRoutes[] = {
    {{-8, 0, -8}, {8, 0, 8}}, {{-8, 0, 0}, {8, 0, 0}}, {{0, 0, -8}, {0, 0, 8}}, {{7, 0, -7}, {-7, 0, 5}}, {{-3, 0, 3}, {3, 0, 3}}};

// Entry i of both lists belongs to kRoutes[i], so two meshes can be compared with plain equality.
struct Answers {
  std::vector<std::vector<glm::vec3>> corners;
  std::vector<glm::vec3> samples;
  int polygons = 0;
};

// Queries whichever mesh is active. The checks are EXPECTs because a fatal assertion cannot be
// used in a function that returns a value; a failed query still adds its entry, which keeps the
// lists in step with kRoutes.
Answers Ask() {
  Answers a;
  a.polygons = NavMesh::polygonCount();
  for (const Route& r : kRoutes) {
    engine::NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(r.from, r.to, NavMesh::AllAreas, path));
    a.corners.push_back(path.corners);
    engine::NavMeshHit hit;
    // The point is moved off the route's end, about 0.62 away, so the answer has to be projected
    // back onto the mesh. For the end (8, 0, 8) it asks at (8.3, 0.5, 7.8).
    EXPECT_TRUE(NavMesh::SamplePosition(r.to + glm::vec3(0.3f, 0.5f, -0.2f), hit, 2.0f, NavMesh::AllAreas));
    a.samples.push_back(hit.position);
  }
  return a;
}

}  // namespace

TEST_F(BakedMeshTest, ALoadedMeshPlansThePathsABakePlans) {
  const NavMeshBuildSettings settings;
  std::string error;
  WriteMesh(NavMesh::BakeToFile(navtest::FloorWithBlock(), settings, error));
  ASSERT_EQ(error, "");
  EXPECT_FALSE(NavMesh::IsBaked());  // writing the file leaves the active mesh alone

  ASSERT_TRUE(NavMesh::Bake(navtest::FloorWithBlock(), settings));
  const Answers baked = Ask();
  // With the baked mesh gone, the second set of answers can come only from the file.
  NavMesh::Clear();
  std::string problem;
  ASSERT_TRUE(NavMesh::LoadBaked("maps/Test", navtest::FloorWithBlock(), settings, problem)) << problem;
  const Answers loaded = Ask();
  // Guards the equalities below against passing on two trivial meshes.
  EXPECT_GT(loaded.polygons, 1);
  EXPECT_EQ(loaded.polygons, baked.polygons);
  // Compared exactly, without a tolerance: loading must reproduce the baked mesh's floats, not
  // come close to them.
  EXPECT_EQ(loaded.corners, baked.corners);
  EXPECT_EQ(loaded.samples, baked.samples);
}

// Rolling ground: the bake adds detail vertices to follow its heights, which the file holds too.
TEST_F(BakedMeshTest, ABumpyMapLoadsFromItsFileAsItBakes) {
  NavMeshBuildSource ground;
  constexpr int kSteps = 20;
  // Also the reference for the height check below, so the ground and the expected heights come
  // from one formula.
  const auto height = [](float x, float z) { return 0.4f * std::sin(x * 0.7f) * std::cos(z * 0.5f); };
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j) {
      // 21 by 21 vertices one unit apart, from -10 to 10 on both axes; z varies fastest, which the
      // index arithmetic below relies on.
      const float x = -10.0f + i, z = -10.0f + j;
      ground.vertices.emplace_back(x, height(x, z), z);
    }
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      // b is a's neighbour along +z, c the one along +x and d the opposite corner. For i = 1, j =
      // 2 they are 23, 24, 44 and 45. The order a, b, d gives a normal along +y; reversed, the
      // ground would not count as walkable.
      const int a = i * (kSteps + 1) + j, b = a + 1, c = a + kSteps + 1, d = c + 1;
      ground.indices.insert(ground.indices.end(), {a, b, d, a, d, c});  // facing up
    }
  const NavMeshBuildSettings settings;
  std::string error;
  WriteMesh(NavMesh::BakeToFile({ground}, settings, error));
  ASSERT_EQ(error, "");
  ASSERT_TRUE(NavMesh::Bake({ground}, settings));
  const Answers baked = Ask();
  // The mesh follows the ground's heights, not just its outline: it stands the same small
  // height (about a voxel) above the ground everywhere.
  std::vector<float> above;
  for (const glm::vec3 at : {glm::vec3(-5, 0, 0), glm::vec3(2, 0, -3), glm::vec3(6.5f, 0, 4), glm::vec3(-2, 0, 6)}) {
    engine::NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(at, hit, 1.0f, NavMesh::AllAreas));
    // Uses the hit's own x and z, since the nearest mesh point may lie to the side of the point
    // asked for.
    above.push_back(hit.position.y - height(hit.position.x, hit.position.z));
  }
  // The spread shows that the offset is constant, the bound on the highest that it is small.
  // Together they also keep the lowest above -0.25.
  const auto [low, high] = std::minmax_element(above.begin(), above.end());
  EXPECT_LT(*high - *low, 0.05f);
  EXPECT_LT(std::abs(*high), 0.2f);
  NavMesh::Clear();
  std::string problem;
  ASSERT_TRUE(NavMesh::LoadBaked("maps/Test", {ground}, settings, problem)) << problem;
  const Answers loaded = Ask();
  EXPECT_EQ(loaded.corners, baked.corners);
  EXPECT_EQ(loaded.samples, baked.samples);
}

// A map object with a floor and a block; the surface expects maps/Test.navmesh.
engine::NavMeshSurface* BuildMap(float blockX = 0.0f, float agentRadius = 0.5f) {
  engine::RegisterNavComponents();
  // std::to_string writes six decimals, enough to keep the smallest block shift used below: 0.0002
  // becomes 0.000200. The block is 2 high and centred at y = 1, so it stands on the floor.
  const std::string json = R"({"name": "Map", "components": [{"type": "NavMeshSurface", "bakedMesh": "maps/Test",
      "agentRadius": )" + std::to_string(agentRadius) + R"(}],
      "children": [{"name": "Floor", "components": [{"type": "NavMeshSourceShape", "shape": "Quad", "size": [20, 0, 20]}]},
                   {"name": "Block", "position": [)" + std::to_string(blockX) + R"(, 1, 0],
                    "components": [{"type": "NavMeshSourceShape", "shape": "Box", "size": [4, 2, 4], "area": "Not Walkable"}]}]})";
  const engine::Template t(nlohmann::json::parse(json), "map.json");
  return engine::Instantiate(t)->GetComponent<engine::NavMeshSurface>();
}

// Each row puts a file in place, builds the map and runs one frame, in which the surface loads the
// file or falls back to baking. Either way a mesh must be active afterwards; the log tells which
// way it went.
TEST_F(BakedMeshTest, AMissingStaleOrCorruptMeshIsBakedAtLoadAfterOneWarning) {
  // The file a map of this shape gets from the tool.
  std::vector<std::uint8_t> good;
  {
    engine::NavMeshSurface* surface = BuildMap();
    std::string error;
    // Made from the surface's own sources and settings, the same inputs the file is checked
    // against at load.
    good = NavMesh::BakeToFile(surface->CollectSources(), surface->settings, error);
    ASSERT_FALSE(good.empty()) << error;
    engine::SceneManager::GetActiveScene().Clear();
  }
  // Changes one bit in a copy, leaving the good bytes for the other rows. The offset must lie
  // inside the file, as it is not checked.
  const auto flipped = [&](std::size_t at) {
    std::vector<std::uint8_t> bytes = good;
    bytes[at] ^= 0x40;
    return bytes;
  };
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 40);
  std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 30);
  // The file again around a tile changed in its Detour header (so its checksum matches).
  const auto retiled = [&](std::size_t at, std::uint8_t flip) {
    // This map only supplies the sources and settings for decoding and encoding again. Since the
    // new file is consistent on the outside, loading gets as far as the checks on the Detour data
    // itself.
    engine::NavMeshSurface* surface = BuildMap();
    std::string problem;
    const auto tile = engine::nav::DecodeBakedFile(good, surface->CollectSources(), surface->settings, problem);
    EXPECT_FALSE(tile.empty()) << problem;
    std::vector<std::uint8_t> changed(tile.begin(), tile.end());
    changed.at(at) ^= flip;
    auto file = engine::nav::EncodeBakedFile(changed, surface->CollectSources(), surface->settings);
    engine::SceneManager::GetActiveScene().Clear();
    return file;
  };
  const std::vector<std::uint8_t> badMagic = retiled(0, 0x01);               // dtMeshHeader::magic
  // Flipping the lowest bit changes the vertex count by one, so the sizes worked out from the
  // header no longer add up to the tile's.
  const std::vector<std::uint8_t> badCounts = retiled(offsetof(dtMeshHeader, vertCount), 0x01);
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  struct Row {
    const char* what;
    // Run inside the loop, after the previous row's file is removed. The lambdas capture the byte
    // vectors above by reference, so those must outlive the table.
    std::function<void()> prepare;
    float blockX;
    float agentRadius;
    const char* warning;  // nullptr: the file serves, nothing is logged
  };
  // The two tolerance cases bracket the stale check: a block shifted by 0.0002 still uses the
  // file, one shifted by 1 does not. The flips at 0, 4, 8 and 12 each hit a different header
  // field, and the one 100 bytes from the end hits the tile.
  const Row rows[] = {
      {"current", [&] { WriteMesh(good); }, 0.0f, 0.5f, nullptr},
      {"moved less than the tolerance", [&] { WriteMesh(good); }, 0.0002f, 0.5f, nullptr},
      {"missing", [] {}, 0.0f, 0.5f, "is missing"},
      {"a block moved", [&] { WriteMesh(good); }, 1.0f, 0.5f, "is stale"},
      {"another agent radius", [&] { WriteMesh(good); }, 0.0f, 0.4f, "is stale"},
      {"a byte of the tile flipped", [&] { WriteMesh(flipped(good.size() - 100)); }, 0.0f, 0.5f, "is corrupt"},
      {"cut short", [&] { WriteMesh(truncated); }, 0.0f, 0.5f, "is corrupt"},
      {"a byte too many", [&] { WriteMesh(longer); }, 0.0f, 0.5f, "is corrupt"},
      {"not a mesh file", [&] { WriteMesh(flipped(0)); }, 0.0f, 0.5f, "is not a baked navigation mesh"},
      {"another format version", [&] { WriteMesh(flipped(4)); }, 0.0f, 0.5f, "has format version"},
      {"another bake recipe", [&] { WriteMesh(flipped(8)); }, 0.0f, 0.5f, "is stale"},
      {"another Detour version", [&] { WriteMesh(flipped(12)); }, 0.0f, 0.5f, "is stale"},
      {"cut inside its header", [&] { WriteMesh(headerOnly); }, 0.0f, 0.5f, "is corrupt"},
      {"a tile of another Detour magic", [&] { WriteMesh(badMagic); }, 0.0f, 0.5f, "holds Detour data of another magic"},
      {"a tile whose counts do not fit it", [&] { WriteMesh(badCounts); }, 0.0f, 0.5f, "is corrupt (its Detour counts do not match"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The missing row writes nothing, so without this removal and the unload it would find the
    // file of the row before.
    fs::remove(dir_ / "maps/Test.navmesh");
    engine::Resources::UnloadAll();
    row.prepare();
    engine::NavMeshSurface* surface = BuildMap(row.blockX, row.agentRadius);
    // Starts after the map is built, so the count covers just the frame in which the surface
    // starts.
    engine::LogCapture capture;
    Frames(1);  // the surface starts
    const std::vector<std::string> warnings = capture.Messages(engine::LogLevel::Warning);
    EXPECT_TRUE(NavMesh::IsBaked());
    if (!row.warning) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      // The reason must directly follow the quoted path, as in "'maps/Test.navmesh' is stale".
      EXPECT_NE(warnings[0].find("'maps/Test.navmesh' " + std::string(row.warning)), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find("baking it at load"), std::string::npos) << warnings[0];
    }
    // Baked or loaded, the mesh is the map's: its block is carved out where the block stands.
    engine::NavMeshHit hit;
    // The search radius of 0.5 stays well inside the block, which reaches 2 to each side of its
    // centre.
    EXPECT_FALSE(NavMesh::SamplePosition({row.blockX, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    // In the row with radius 0.4 this shows that the active mesh has the map's radius and not the
    // 0.5 of the rejected file.
    EXPECT_NEAR(NavMesh::settings().agentRadius, surface->settings.agentRadius, 1e-6f);
    EXPECT_TRUE(surface->BuildNavMesh()) << "loaded or baked, the mesh is made";
    // The next row must start without this map and its mesh, or its IsBaked check could pass on
    // what was left here.
    engine::SceneManager::GetActiveScene().Clear();
    NavMesh::Clear();
  }
}
