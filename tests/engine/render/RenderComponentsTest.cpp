#include "engine/core/Camera.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using engine::GameObject;

namespace {

class RenderComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::RegisterRenderComponents();
    file_ = std::filesystem::temp_directory_path() / ("arena-render-" + std::to_string(::getpid()) + ".json");
  }
  void TearDown() override {
    engine::Engine::Reset();
    std::filesystem::remove(file_);
  }
  void Load(const std::string& objects) {
    std::ofstream(file_) << R"({ "objects": [ )" << objects << " ] }";
    engine::LoadSceneFile(engine::SceneManager::GetActiveScene(), file_);
  }
  std::filesystem::path file_;
};

TEST_F(RenderComponentsTest, SceneDataDescribesCamerasAndShapes) {
  Load(R"({ "name": "Cam", "tag": "MainCamera", "components": [ { "type": "Camera", "fieldOfView": 45,
                                                                   "backgroundColor": [0, 0, 1] } ] },
          { "name": "Pillar", "components": [ { "type": "MeshRenderer", "shape": "Capsule", "size": [1, 3, 1],
                                                "color": [1, 0, 0, 0.5] } ] },
          { "name": "Tri", "components": [ { "type": "MeshRenderer", "vertices": [[0,0,0],[1,0,0],[0,1,0]],
                                             "triangles": [0, 1, 2] } ] })");
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
  EXPECT_EQ(camera->backgroundColor, glm::vec4(0, 0, 1, 1));
  const auto* pillar = GameObject::Find("Pillar")->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(pillar->shape, engine::PrimitiveType::Capsule);
  EXPECT_FLOAT_EQ(engine::CapsuleProportion(*pillar), 3.0f);
  const auto* tri = GameObject::Find("Tri")->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(tri->shape, engine::PrimitiveType::Mesh);
  EXPECT_EQ(tri->triangles().size(), 3u);
}

struct BadShape {
  const char* name;
  const char* component;
  const char* message;
};
void PrintTo(const BadShape& c, std::ostream* os) { *os << c.name; }

class BadRenderData : public RenderComponentsTest, public ::testing::WithParamInterface<BadShape> {};

TEST_P(BadRenderData, IsAnErrorNamingTheField) {
  try {
    Load(std::string(R"({ "name": "X", "components": [ )") + GetParam().component + " ] }");
    FAIL() << "loaded";
  } catch (const engine::DataError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().message));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Render, BadRenderData,
    ::testing::Values(
        BadShape{"UnknownShape", R"({ "type": "MeshRenderer", "shape": "Torus" })", "/objects/0/components/0/shape: unknown shape 'Torus'"},
        BadShape{"TriangleOutOfRange", R"({ "type": "MeshRenderer", "vertices": [[0,0,0]], "triangles": [0, 1, 2] })",
                 "/objects/0/components/0/triangles"},
        BadShape{"IncompleteTriangle", R"({ "type": "MeshRenderer", "vertices": [[0,0,0],[1,0,0]], "triangles": [0, 1] })",
                 "/objects/0/components/0/triangles"},
        BadShape{"FieldOfViewOutOfRange", R"({ "type": "Camera", "fieldOfView": 180 })", "/objects/0/components/0/fieldOfView"},
        BadShape{"ClipPlanesReversed", R"({ "type": "Camera", "nearClipPlane": 10, "farClipPlane": 5 })",
                 "/objects/0/components/0/farClipPlane"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each built-in shape: its extent along each axis, and normals that point away from its axis.
struct ShapeCase {
  const char* name;
  engine::MeshData (*build)();
  glm::vec3 extent;  // full size along x, y, z
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, HaveTheirNaturalSizeAndOutwardNormals) {
  const engine::MeshData mesh = GetParam().build();
  ASSERT_FALSE(mesh.indices.empty());
  EXPECT_EQ(mesh.indices.size() % 3, 0u);
  EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3 p = mesh.positions[i];
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f);
    EXPECT_GE(glm::dot(mesh.normals[i], p), -1e-4f) << "normal " << i << " points inwards";
  }
  for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size());
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(hi[axis] - lo[axis], GetParam().extent[axis], 1e-4f) << "axis " << axis;
  EXPECT_NEAR(glm::length(lo + hi), 0.0f, 1e-4f);  // centred
}

INSTANTIATE_TEST_SUITE_P(
    Render, PrimitiveShapes,
    ::testing::Values(ShapeCase{"Cube", [] { return engine::BuildCube(); }, {1, 1, 1}},
                      ShapeCase{"Sphere", [] { return engine::BuildSphere(); }, {1, 1, 1}},
                      ShapeCase{"Cylinder", [] { return engine::BuildCylinder(); }, {1, 1, 1}},
                      ShapeCase{"Plane", [] { return engine::BuildPlane(); }, {1, 0, 1}},
                      ShapeCase{"TallCapsule", [] { return engine::BuildCapsule(1, 3); }, {1, 3, 1}},
                      ShapeCase{"SquatCapsuleIsASphere", [] { return engine::BuildCapsule(2, 1); }, {2, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderComponentsTest, OverlayCallsLastOneFrameWithoutARenderer) {
  struct Hud : engine::Behaviour {
    void OnGUI() override {
      engine::Overlay::Text("wave 2");
      engine::Overlay::color = {0, 0, 0, 1};
      engine::Overlay::Label({480, 0, 200, 200}, "60");
    }
  };
  std::vector<engine::Overlay::Frame> presented;
  engine::Overlay::SetPresenter([&](const engine::Overlay::Frame& f) { presented.push_back(f); });
  GameObject::Create("Hud")->AddComponent<Hud>();
  engine::Engine::Step(1.0f / 60.0f);
  engine::Engine::Step(1.0f / 60.0f);
  engine::Overlay::SetPresenter({});
  ASSERT_EQ(presented.size(), 2u);
  EXPECT_THAT(presented[1].lines, ::testing::ElementsAre("wave 2"));  // one line per frame, not two
  ASSERT_EQ(presented[1].labels.size(), 1u);
  EXPECT_EQ(presented[1].labels[0].color, glm::vec4(0, 0, 0, 1));
  EXPECT_TRUE(engine::Overlay::current().empty());
}

}  // namespace
