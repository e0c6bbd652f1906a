/*
 * Checks how the navigation components are set up from JSON and how a surface turns its child
 * shapes into a navigation mesh. The data tests pass component JSON through one helper, which
 * instantiates a real object from it, so parsing, field checks and component creation are
 * exercised together. The tests use the plain engine fixture rather than the one with a baked
 * mesh, because the surface test has to begin with no mesh at all. Bad data is expected to surface
 * as an exception thrown while the object is being built.
 */
#include "NavFixture.h"

#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSourceShape.h"
#include "engine/nav/NavMeshSurface.h"

#include <string>

using engine::GameObject;

namespace {

// Takes the component objects as comma-separated JSON without the enclosing brackets, which are
// added here. The second template argument is the source name that the error test expects at the
// front of its messages.
GameObject* Build(const std::string& components) {
  engine::RegisterNavComponents();
  const engine::Template t(nlohmann::json::parse(R"({"name": "Thing", "components": [)" + components + "]}"),
                           "thing.json");
  return engine::Instantiate(t);
}

}  // namespace

TEST_F(EngineTest, NavComponentFieldsComeFromData) {
  GameObject* go = Build(R"({"type": "NavMeshAgent", "speed": 2, "stoppingDistance": 0.4, "updatePosition": false,
                             "updateRotation": false, "areaMask": 5, "enabled": false,
                             "obstacleAvoidanceType": "NoObstacleAvoidance", "avoidancePriority": 10,
                             "autoBraking": false, "isStopped": true},
                            {"type": "NavMeshSourceShape", "shape": "Quad", "size": [6, 0, 4], "area": "Jump"})");
  auto* agent = go->GetComponent<engine::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FLOAT_EQ(agent->speed, 2.0f);
  EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.4f);
  EXPECT_FALSE(agent->updatePosition());
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_EQ(agent->areaMask, 5);
  EXPECT_FALSE(agent->enabled());
  EXPECT_EQ(agent->obstacleAvoidanceType, engine::ObstacleAvoidanceType::NoObstacleAvoidance);
  EXPECT_EQ(agent->avoidancePriority, 10);
  EXPECT_FALSE(agent->autoBraking);
  EXPECT_TRUE(agent->isStopped);
  // The shape is checked through the build source made from it: the name "Jump" has to arrive as
  // the area constant, and a quad gives four corner vertices.
  const auto source = go->GetComponent<engine::NavMeshSourceShape>()->ToBuildSource();
  EXPECT_EQ(source.area, engine::NavMeshAreas::Jump);
  EXPECT_EQ(source.vertices.size(), 4u);
}

TEST_F(EngineTest, SurfaceBakesItsMarkedChildrenWhereTheyStand) {
  GameObject* map = GameObject::Create("Map");
  // Far from the origin on purpose: the 10 x 10 floor then spans x from 95 to 105, so a bake that
  // ignored the parent's position would fail both samples at the end.
  map->transform().SetPosition({100, 0, 0});
  GameObject* floor = GameObject::Create("Floor", &map->transform());
  floor->AddComponent<engine::NavMeshSourceShape>()->shape = engine::NavMeshSourceShape::Shape::Quad;
  floor->GetComponent<engine::NavMeshSourceShape>()->size = {10, 0, 10};
  GameObject* hidden = GameObject::Create("Hidden", &map->transform());
  hidden->SetActive(false);  // inactive objects are not part of the map
  hidden->AddComponent<engine::NavMeshSourceShape>()->size = {2, 2, 2};
  // This object stands at the map's centre, the point sampled below, so including it in the bake
  // would put a NotWalkable shape right where walkable floor is expected.
  hidden->GetComponent<engine::NavMeshSourceShape>()->area = engine::NavMeshAreas::NotWalkable;
  map->AddComponent<engine::NavMeshSurface>();
  // Adding the surface must not bake by itself; the first step does.
  EXPECT_FALSE(engine::NavMesh::IsBaked());
  engine::Engine::Step(1.0f / 64.0f);  // bakes on start
  ASSERT_TRUE(engine::NavMesh::IsBaked());
  engine::NavMeshHit hit;
  EXPECT_TRUE(engine::NavMesh::SamplePosition({100, 0, 0}, hit, 0.5f, engine::NavMesh::AllAreas));
  EXPECT_FALSE(engine::NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, engine::NavMesh::AllAreas));
}

TEST_F(EngineTest, BadNavComponentDataNamesTheField) {
  // Each row pairs one faulty component with the text its error must contain. With a single vertex
  // only index 0 is valid, so index 1 tests the exact bound and index 3 a value well past it.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "NavMeshAgent", "speed": -1})", "speed: must not be negative"},
      {R"({"type": "NavMeshAgent", "obstacleAvoidanceType": "Best"})", "obstacleAvoidanceType: unknown type 'Best'"},
      {R"({"type": "NavMeshAgent", "avoidancePriority": 100})", "avoidancePriority: must be 0..99"},
      {R"({"type": "NavMeshSourceShape", "shape": "Sphere"})", "shape: unknown shape 'Sphere'"},
      {R"({"type": "NavMeshSourceShape", "area": "Water"})", "area: unknown area name"},
      {R"({"type": "NavMeshSourceShape", "area": 16})", "area: must lie in 0..15"},
      {R"({"type": "NavMeshSourceShape", "shape": "Mesh", "vertices": [[0,0,0]], "triangles": [0, 0, 3]})",
       "triangles: index 3 names no vertex"},
      {R"({"type": "NavMeshSourceShape", "shape": "Mesh", "vertices": [[0,0,0]], "triangles": [0, 0, 1]})",
       "triangles: index 1 names no vertex"},
      {R"({"type": "NavMeshSourceShape", "shape": "Mesh", "vertices": [[0,0,0]], "triangles": [0, 0]})",
       "triangles: needs three indices per triangle"},
      {R"({"type": "NavMeshSourceShape", "size": [-1, 2, 2]})", "size: must not be negative"},
      {R"({"type": "NavMeshSourceShape", "size": [2, -1, 2]})", "size: must not be negative"},
      {R"({"type": "NavMeshSourceShape", "size": [2, 2, -1]})", "size: must not be negative"},
  };
  for (const auto& [components, expected] : cases) {
    SCOPED_TRACE(components);
    try {
      Build(components);
      // Reached only when nothing was thrown; the failure is recorded and the remaining rows still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      // The index is 0 because each row builds an object with a single component.
      EXPECT_THAT(e.what(), ::testing::StartsWith("thing.json at /components/0/"));
      EXPECT_THAT(e.what(), ::testing::HasSubstr(expected));
    }
  }
}

// A size of zero along any axis is no error: a flat or thin shape.
TEST_F(EngineTest, NavShapeSizesOfZeroAreAccepted) {
  // Zero is the boundary of the "must not be negative" check, tried on each axis alone and then on
  // all three together.
  for (const char* size : {"[0, 2, 2]", "[2, 0, 2]", "[2, 2, 0]", "[0, 0, 0]"}) {
    SCOPED_TRACE(size);
    GameObject* go = Build(std::string(R"({"type": "NavMeshSourceShape", "size": )") + size + "}");
    ASSERT_NE(go->GetComponent<engine::NavMeshSourceShape>(), nullptr);
    engine::Destroy(go);
  }
}
