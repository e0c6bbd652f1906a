/*
 * Builds objects from JSON templates and checks that physics fields reach the live components, or
 * that a bad field is reported by file and JSON path with nothing left in the world. Build parses
 * the text, wraps it in a Template and instantiates it. That depends on SetUp having registered
 * the physics component types, and on layer names being read afresh from the project's settings.
 * Rays then confirm what the physics world really holds, beyond what the getters say.
 */
#include "PhysicsFixture.h"

#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsComponents.h"

using engine::GameObject;
using engine::Template;

namespace {

class PhysicsTemplateTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    engine::LayerMask::Unload();
    engine::RegisterPhysicsComponents();
  }
  // The name "test.json" is a label for error reports, which DataError::file() hands back; no such
  // file is opened by this code.
  static GameObject* Build(const std::string& json) {
    return engine::Instantiate(Template(nlohmann::json::parse(json), "test.json"));
  }
};

TEST_F(PhysicsTemplateTest, TemplatesBuildBodiesCollidersAndNamedLayers) {
  GameObject* box = Build(R"({
    "name": "Box", "layer": "Box", "position": [0, 5, 0],
    "components": [
      { "type": "Rigidbody", "mass": 2, "isKinematic": true, "useGravity": false, "drag": 0.5,
        "angularDrag": 1, "freezeRotation": true },
      { "type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 2, 3], "enabled": false }
    ],
    "children": [
      { "name": "Ball", "components": [ { "type": "SphereCollider", "radius": 0.25, "isTrigger": true } ] },
      { "name": "Pill", "components": [ { "type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2 } ] },
      { "name": "Floor", "components": [ { "type": "MeshCollider", "quad": [4, 6] } ] }
    ]
  })");
  // Both sides cannot agree on -1 by accident, since a template with an unknown layer name throws,
  // as the end of the next test shows.
  EXPECT_EQ(box->layer, engine::LayerMask::NameToLayer("Box"));
  auto* rb = box->GetComponent<engine::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(rb->useGravity());
  EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 1.0f);
  EXPECT_TRUE(rb->freezeRotation());
  auto* col = box->GetComponent<engine::BoxCollider>();
  EXPECT_EQ(col->center(), glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(col->size(), glm::vec3(1, 2, 3));
  EXPECT_FALSE(col->enabled());
  auto* ball = box->transform().Find("Ball")->gameObject().GetComponent<engine::SphereCollider>();
  EXPECT_FLOAT_EQ(ball->radius(), 0.25f);
  EXPECT_TRUE(ball->isTrigger());
  // A collider on a child without a body of its own attaches to the body of its parent.
  EXPECT_EQ(ball->attachedRigidbody(), rb);
  auto* pill = box->transform().Find("Pill")->gameObject().GetComponent<engine::CapsuleCollider>();
  EXPECT_EQ(pill->direction(), 2);
  EXPECT_FLOAT_EQ(pill->height(), 1.0f);
  auto* floor = box->transform().Find("Floor")->gameObject().GetComponent<engine::MeshCollider>();
  // A quad is two triangles of three indices.
  EXPECT_EQ(floor->triangles().size(), 6u);
  EXPECT_EQ(floor->attachedRigidbody(), nullptr) << "meshes stay static";

  // The disabled box collider is not in the world; the floor is.
  EXPECT_FALSE(engine::Physics::Raycast({0, 5.5f, -10}, {0, 0, 1}, engine::Physics::Infinity,
                                        engine::Physics::AllLayers));
  // The ray at x 1, z 2 passes beside the box, ball and pill but inside the 4 x 6 floor, so the
  // floor alone can answer it.
  EXPECT_TRUE(engine::Physics::Raycast({1, 10, 2}, {0, -1, 0}, engine::Physics::Infinity, engine::Physics::AllLayers));
}

TEST_F(PhysicsTemplateTest, BadFieldsNameTheirJsonPath) {
  struct Row {
    const char* component;
    const char* path;
  };
  // In the two mesh rows, index 2 points past a list of two vertices, and two indices do not make
  // a whole triangle.
  const Row rows[] = {
      {R"({"type": "Rigidbody", "mass": 0})", "/components/0/mass"},
      {R"({"type": "Rigidbody", "drag": -1})", "/components/0/drag"},
      {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "/components/0/size"},
      {R"({"type": "BoxCollider", "size": [1, 1]})", "/components/0/size"},
      {R"({"type": "SphereCollider", "radius": -2})", "/components/0/radius"},
      {R"({"type": "CapsuleCollider", "direction": 3})", "/components/0/direction"},
      {R"({"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0]], "triangles": [0, 1, 2]})",
       "/components/0/triangles"},
      {R"({"type": "MeshCollider", "vertices": [[0,0,0]], "triangles": [0, 0]})", "/components/0/triangles"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.component);
    try {
      Build(std::string(R"({"name": "Bad", "components": [)") + row.component + "]}");
      // Reached when Build accepts the bad field. An exception of another type is not caught below
      // and fails the test too.
      ADD_FAILURE() << "no DataError";
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.file(), "test.json");
      EXPECT_EQ(e.jsonPath(), row.path);
    }
    // The error comes up while the object is being built, so this checks that the half-built one
    // is removed, and the ray checks the same for its collider.
    EXPECT_EQ(GameObject::Find("Bad"), nullptr) << "nothing is left behind";
    EXPECT_FALSE(engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}));
  }
  // Layer names are checked as strictly as component fields.
  EXPECT_THROW(Build(R"({"name": "Bad", "layer": "NoSuchLayer"})"), engine::DataError);
}

}  // namespace
