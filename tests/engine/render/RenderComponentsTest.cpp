/*
 * Checks how scene JSON becomes cameras, mesh renderers, particle looks and blob shadows, judging
 * by component fields, mesh data and error text rather than by pixels. Tests that read data go
 * through one fixture: it registers the render components, writes the JSON to a temporary file,
 * loads that into the active scene, and the test then finds its objects by name. Bad data must end
 * in an error that carries the path of the field at fault. The built-in shapes are tested as plain
 * mesh data without the fixture, and overlay calls are collected by a presenter that the test
 * installs itself.
 */
#include "engine/core/Camera.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Sprite.h"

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
    // The process id keeps test processes that run side by side from writing to the same file.
    // Tests within one process run in turn, so they can share the name.
    file_ = std::filesystem::temp_directory_path() / ("arena-render-" + std::to_string(::getpid()) + ".json");
  }
  void TearDown() override {
    engine::Engine::Reset();
    // Removing a file that does not exist is no error, so tests that never call Load pass through
    // here too.
    std::filesystem::remove(file_);
  }
  // Takes the scene's objects as JSON text separated by commas, without the enclosing brackets.
  void Load(const std::string& objects) {
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the next line reads it.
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
  // The data gives three numbers; the missing alpha becomes 1.
  EXPECT_EQ(camera->backgroundColor, glm::vec4(0, 0, 1, 1));
  const auto* pillar = GameObject::Find("Pillar")->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(pillar->shape, engine::PrimitiveType::Capsule);
  // Height over width: a size of 1 x 3 x 1 gives 3.
  EXPECT_FLOAT_EQ(engine::CapsuleProportion(*pillar), 3.0f);
  const auto* tri = GameObject::Find("Tri")->GetComponent<engine::MeshRenderer>();
  // The data names no shape here; giving vertices is enough to make it a Mesh.
  EXPECT_EQ(tri->shape, engine::PrimitiveType::Mesh);
  EXPECT_EQ(tri->triangles().size(), 3u);
}

TEST_F(RenderComponentsTest, ARendererTakesOneColourOrAListOfMaterialsForItsParts) {
  Load(R"({ "name": "Plain", "components": [ { "type": "MeshRenderer", "color": [1, 0, 0, 1] } ] },
          { "name": "Box", "components": [ { "type": "MeshRenderer", "shape": "Cube", "size": [1, 0.6, 1],
              "parts": [ { "shape": "Cylinder", "size": [0.2, 0.5, 0.2], "center": [0, 0.8, 0], "rotation": [90, 0, 0] } ],
              "materials": [ { "color": [0.5, 0.3, 0.1] }, { "color": [1, 0.8, 0.2, 0.5] } ],
              "castShadows": true, "receiveShadows": false } ] })");
  const auto* plain = GameObject::Find("Plain")->GetComponent<engine::MeshRenderer>();
  // The main shape is sub-mesh 0 and parts follow from 1, so a renderer without parts still has
  // one.
  EXPECT_EQ(plain->subMeshCount(), 1);
  ASSERT_EQ(plain->materials.size(), 1u);
  EXPECT_EQ(plain->materials[0].color, glm::vec4(1, 0, 0, 1));
  // Neither shadow field is in the data, so these two are the defaults. Box below sets both the
  // other way round, which shows that they are really read.
  EXPECT_FALSE(plain->castShadows);
  EXPECT_TRUE(plain->receiveShadows);

  const auto* box = GameObject::Find("Box")->GetComponent<engine::MeshRenderer>();
  ASSERT_EQ(box->subMeshCount(), 2);
  EXPECT_EQ(box->SubMesh(0).size, glm::vec3(1, 0.6f, 1));
  EXPECT_EQ(box->SubMesh(1).shape, engine::PrimitiveType::Cylinder);
  EXPECT_EQ(box->materials[0].color, glm::vec4(0.5f, 0.3f, 0.1f, 1));
  EXPECT_EQ(box->MaterialFor(1).color, glm::vec4(1, 0.8f, 0.2f, 0.5f));
  EXPECT_TRUE(box->castShadows);
  EXPECT_FALSE(box->receiveShadows);
  // The part's matrix: turned 90 degrees about X, so its height (local Y, 0.5) now runs along Z.
  const glm::mat4 m = box->ShapeMatrix(1);
  // The point is the middle of the unit cylinder's top. Scaled by 0.5 it lies 0.25 from the part's
  // centre, the turn lays that along Z, and the centre then lifts it to y = 0.8. Only the size of
  // z is checked, so either direction of turn passes.
  const glm::vec3 top = m * glm::vec4(0, 0.5f, 0, 1);
  EXPECT_NEAR(top.y, 0.8f, 1e-5f);
  EXPECT_NEAR(std::abs(top.z), 0.25f, 1e-5f);
}

TEST_F(RenderComponentsTest, ASubMeshPastTheMaterialListUsesTheLastMaterial) {
  engine::MeshRenderer* r = GameObject::Create("R")->AddComponent<engine::MeshRenderer>();
  // Two parts and the main shape make three sub-meshes, 0 to 2, against two materials.
  r->parts.resize(2);
  r->materials = {{glm::vec4(1, 0, 0, 1)}, {glm::vec4(0, 1, 0, 1)}};
  EXPECT_EQ(r->MaterialFor(0).color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(r->MaterialFor(2).color, glm::vec4(0, 1, 0, 1));
  r->materials.clear();
  // With no material at all the answer is opaque white.
  EXPECT_EQ(r->MaterialFor(1).color, glm::vec4(1));  // never a read past the end
}

TEST_F(RenderComponentsTest, ParticleLooksAndBlobShadowsComeFromData) {
  // Needed before Load, since Smoke names its sprite as a resource.
  engine::RegisterSpriteLoader();
  Load(R"({ "name": "Fx", "components": [ { "type": "ParticleSystemRenderer", "blendMode": "Additive" } ] },
          { "name": "Smoke", "components": [ { "type": "ParticleSystemRenderer", "sprite": {"resource": "sprites/circle"} } ] },
          { "name": "Hero", "components": [ { "type": "BlobShadow", "size": [2, 1], "opacity": 0.3,
                                              "fadeHeight": 6, "startHeight": 1, "maxDistance": 8 } ] })");
  const auto* look = GameObject::Find("Fx")->GetComponent<engine::ParticleSystemRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->blendMode, engine::ParticleBlend::Additive);
  EXPECT_EQ(look->sprite, nullptr);
  const auto* smoke = GameObject::Find("Smoke")->GetComponent<engine::ParticleSystemRenderer>();
  ASSERT_NE(smoke->sprite, nullptr);
  EXPECT_GT(smoke->sprite->width(), 0);
  // Fx and Smoke each leave out one field, so between them they also show the defaults: no sprite,
  // and alpha blending.
  EXPECT_EQ(smoke->blendMode, engine::ParticleBlend::Alpha);
  const auto* shadow = GameObject::Find("Hero")->GetComponent<engine::BlobShadow>();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->size, glm::vec2(2, 1));
  EXPECT_FLOAT_EQ(shadow->opacity, 0.3f);
  EXPECT_FLOAT_EQ(shadow->fadeHeight, 6.0f);
  EXPECT_FLOAT_EQ(shadow->startHeight, 1.0f);
  EXPECT_FLOAT_EQ(shadow->maxDistance, 8.0f);
}

// One component that must be refused. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores; the message need only occur somewhere in the error text.
struct BadShape {
  const char* name;
  const char* component;
  const char* message;
};
// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// BadShape. Failures then show the case's name instead of raw bytes.
void PrintTo(const BadShape& c, std::ostream* os) { *os << c.name; }

class BadRenderData : public RenderComponentsTest, public ::testing::WithParamInterface<BadShape> {};

TEST_P(BadRenderData, IsAnErrorNamingTheField) {
  try {
    // The component is the first of the first object, which is why every expected path starts with
    // /objects/0/components/0.
    Load(std::string(R"({ "name": "X", "components": [ )") + GetParam().component + " ] }");
    // Reached only if the load did not throw. FAIL records the failure and returns, so the handler
    // below does not catch it; an exception of another type also fails the test.
    FAIL() << "loaded";
  } catch (const engine::DataError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().message));
  }
}

// List positions in the paths count from 0: the bad second part is parts/1. Some cases sit on a
// limit or between two fields: a field of view of exactly 180 is refused, Mesh is a known shape
// but not allowed for a part, and reversed clip planes are reported at the far one.
INSTANTIATE_TEST_SUITE_P(
    Render, BadRenderData,
    ::testing::Values(
        BadShape{"UnknownShape", R"({ "type": "MeshRenderer", "shape": "Torus" })", "/objects/0/components/0/shape: unknown shape 'Torus'"},
        BadShape{"TriangleOutOfRange", R"({ "type": "MeshRenderer", "vertices": [[0,0,0]], "triangles": [0, 1, 2] })",
                 "/objects/0/components/0/triangles"},
        BadShape{"IncompleteTriangle", R"({ "type": "MeshRenderer", "vertices": [[0,0,0],[1,0,0]], "triangles": [0, 1] })",
                 "/objects/0/components/0/triangles"},
        BadShape{"ColorAndMaterials", R"({ "type": "MeshRenderer", "color": [1,0,0], "materials": [{"color": [0,1,0]}] })",
                 "/objects/0/components/0/materials: give either one color or a list of materials"},
        BadShape{"EmptyMaterials", R"({ "type": "MeshRenderer", "materials": [] })", "/objects/0/components/0/materials"},
        BadShape{"MaterialNotAnObject", R"({ "type": "MeshRenderer", "materials": [[1, 0, 0]] })",
                 "/objects/0/components/0/materials/0"},
        BadShape{"MaterialColourOfTwoNumbers", R"({ "type": "MeshRenderer", "materials": [{"color": [1, 0]}] })",
                 "/objects/0/components/0/materials/0/color"},
        BadShape{"PartOfUnknownShape", R"({ "type": "MeshRenderer", "parts": [{"shape": "Cube"}, {"shape": "Cone"}] })",
                 "/objects/0/components/0/parts/1/shape: unknown shape 'Cone'"},
        BadShape{"PartThatIsAMesh", R"({ "type": "MeshRenderer", "parts": [{"shape": "Mesh"}] })",
                 "/objects/0/components/0/parts/0/shape"},
        BadShape{"PartsNotAList", R"({ "type": "MeshRenderer", "parts": {"shape": "Cube"} })",
                 "/objects/0/components/0/parts"},
        BadShape{"UnknownBlendMode", R"({ "type": "ParticleSystemRenderer", "blendMode": "Multiply" })",
                 "/objects/0/components/0/blendMode"},
        BadShape{"ShadowOpacityAboveOne", R"({ "type": "BlobShadow", "opacity": 1.5 })", "/objects/0/components/0/opacity"},
        BadShape{"NegativeShadowSize", R"({ "type": "BlobShadow", "size": [-1, 1] })", "/objects/0/components/0/size"},
        BadShape{"FieldOfViewOutOfRange", R"({ "type": "Camera", "fieldOfView": 180 })", "/objects/0/components/0/fieldOfView"},
        BadShape{"ClipPlanesReversed", R"({ "type": "Camera", "nearClipPlane": 10, "farClipPlane": 5 })",
                 "/objects/0/components/0/farClipPlane"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each built-in shape: its extent along each axis, and normals that point away from its axis.
struct ShapeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the case list must capture nothing; they are there
  // to supply the builders' arguments.
  engine::MeshData (*build)();
  glm::vec3 extent;  // full size along x, y, z
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, HaveTheirNaturalSizeAndOutwardNormals) {
  const engine::MeshData mesh = GetParam().build();
  // Stops here on an empty mesh, for which the loops below would have nothing to check.
  ASSERT_FALSE(mesh.indices.empty());
  EXPECT_EQ(mesh.indices.size() % 3, 0u);
  EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
  // The bounds start inside out, so the first vertex replaces both.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3 p = mesh.positions[i];
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f);
    // Comparing a normal with its own position works because these shapes are convex and centred
    // on the origin. The plane's normals are at right angles to its positions, giving 0, which the
    // small negative tolerance lets through.
    EXPECT_GE(glm::dot(mesh.normals[i], p), -1e-4f) << "normal " << i << " points inwards";
  }
  for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size());
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(hi[axis] - lo[axis], GetParam().extent[axis], 1e-4f) << "axis " << axis;
  // The sum of the two corners is twice the centre, so it must vanish.
  EXPECT_NEAR(glm::length(lo + hi), 0.0f, 1e-4f);  // centred
}

// A capsule cannot be lower than it is wide: asked for width 2 and height 1, the builder gives a
// sphere 2 across.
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
      // Set after the text line and before the label, so the label is the call expected to carry
      // black.
      engine::Overlay::color = {0, 0, 0, 1};
      engine::Overlay::Label({480, 0, 200, 200}, "60");
    }
  };
  std::vector<engine::Overlay::Frame> presented;
  // The presenter holds a reference to the local list, so it is taken out again below before the
  // list goes out of scope.
  engine::Overlay::SetPresenter([&](const engine::Overlay::Frame& f) { presented.push_back(f); });
  GameObject::Create("Hud")->AddComponent<Hud>();
  engine::Engine::Step(1.0f / 60.0f);
  // A second step is needed to tell a fresh frame from one that piles up: lines kept from the
  // first would make two here.
  engine::Engine::Step(1.0f / 60.0f);
  engine::Overlay::SetPresenter({});
  ASSERT_EQ(presented.size(), 2u);
  EXPECT_THAT(presented[1].lines, ::testing::ElementsAre("wave 2"));  // one line per frame, not two
  ASSERT_EQ(presented[1].labels.size(), 1u);
  EXPECT_EQ(presented[1].labels[0].color, glm::vec4(0, 0, 0, 1));
  // Nothing is left waiting once the step that presented it is over.
  EXPECT_TRUE(engine::Overlay::current().empty());
}

}  // namespace
