/*
 * Casts rays at small scenes and checks which collider is reported, at what distance, and when
 * changes to a scene become visible to queries. Scenes are usually laid along +Z from the origin,
 * so an expected distance is the centre's z less half the shape's depth. Moves and scales reach
 * rays after a sync, whereas layer, enabled and active changes count at once. Tests that loop over
 * rows reset the engine for each new scene, or shapes from the last row would block the ray.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"

#include <functional>

using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;

namespace {

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, NearestHitWinsWhateverTheOrderOfCreation) {
  // Created out of distance order, so returning the first or last collider added would fail.
  Box("far", {0, 0, 15});
  Box("near", {0, 0, 5});
  Box("middle", {0, 0, 10});
  // Nearest in z, but it spans x 2.5 to 3.5 and the ray passes it by.
  Box("aside", {3, 0, 2});
  RaycastHit hit;
  // The near box has edge 1 and its centre at z 5, so its face is at 4.5 and its normal points
  // back at the ray.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.transform(), &GameObject::Find("near")->transform());
  EXPECT_EQ(hit.rigidbody(), nullptr);

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f)) << "maxDistance stops short of the first box";
  // A limit of 4.6 just reaches the face at 4.5, where 4.0 did not.
  EXPECT_TRUE(Physics::Raycast(engine::Ray({0, 0, 0}, {0, 0, 7}), hit, 4.6f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1})) << "nothing behind the origin";
}

// One shape per row; build adds the collider to an object that already stands at its place.
struct ShapeRow {
  const char* name;
  std::function<void(GameObject&)> build;
  float expectedDistance;  // along +Z from the origin to a shape placed at z = 10
};

TEST_F(RaycastTest, HitDistanceFollowsShapeCentreAndScale) {
  const std::vector<ShapeRow> rows = {
      {"box size 2", [](GameObject& g) { g.AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2}); }, 9.0f},
      {"box centre z+1",
       [](GameObject& g) { g.AddComponent<engine::BoxCollider>()->SetCenter({0, 0, 1}); }, 10.5f},
      {"box scaled 3",
       [](GameObject& g) {
         // The scale is set before the collider is added, so the shape starts out scaled without a
         // sync. The unit box becomes 3 deep: 10 - 1.5 = 8.5.
         g.transform().SetLocalScale({1, 1, 3});
         g.AddComponent<engine::BoxCollider>();
       },
       8.5f},
      {"sphere r 1.5", [](GameObject& g) { g.AddComponent<engine::SphereCollider>()->SetRadius(1.5f); }, 8.5f},
      {"sphere uses largest scale axis",
       [](GameObject& g) {
         // A sphere stays round under uneven scale by taking the largest axis: 0.5 x 4 = 2, so the
         // hit is at 8 even though the Z scale is 1.
         g.transform().SetLocalScale({4, 1, 1});
         g.AddComponent<engine::SphereCollider>();
       },
       8.0f},
      {"capsule along Z, height 4",
       [](GameObject& g) {
         auto* c = g.AddComponent<engine::CapsuleCollider>();
         // Direction 2 is the Z axis. Height counts the round caps, so half of 4 puts the tip at z
         // 8.
         c->SetDirection(2);
         c->SetHeight(4);
       },
       8.0f},
      {"capsule along Y seen from the side", [](GameObject& g) { g.AddComponent<engine::CapsuleCollider>(); }, 9.5f},
      {"mesh facing the ray",
       [](GameObject& g) {
         g.transform().SetEulerAngles({-90, 0, 0});  // the quad's up now points to -Z
         g.AddComponent<engine::MeshCollider>()->SetQuad(2, 2);
       },
       10.0f},
  };
  for (const ShapeRow& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Engine::Reset();
    GameObject* go = GameObject::Create(row.name);
    // Placed before build for the same reason as the scales: a later move would go unseen until a
    // sync.
    go->transform().SetPosition({0, 0, 10});
    row.build(*go);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, row.expectedDistance, 2e-3f);
    EXPECT_EQ(hit.collider->name(), row.name);
  }
}

TEST_F(RaycastTest, ScaleAndMovesReachRaysAfterSync) {
  GameObject* box = Box("box", {0, 0, 10});
  box->transform().SetLocalScale({1, 1, 5});
  box->transform().SetPosition({0, 0, 20});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The box still counts as unscaled at z 10, so its face is at 9.5.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f) << "queries see the pose of the last sync";

  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Now the new pose holds: depth 5 at z 20 gives 20 - 2.5 = 17.5.
  EXPECT_NEAR(hit.distance, 17.5f, 1e-3f);

  // With this on, a query syncs by itself, so the move to z 30 shows without a call: 30 - 2.5 =
  // 27.5.
  Physics::autoSyncTransforms = true;
  box->transform().SetPosition({0, 0, 30});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 27.5f, 1e-3f);

  // Turned off again so that the fixed step, not the query, has to pick up the move to z 40.
  Physics::autoSyncTransforms = false;
  box->transform().SetPosition({0, 0, 40});
  Steps(1);  // every fixed step syncs first
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 37.5f, 1e-3f);
}

TEST_F(RaycastTest, MaskSelectsLayersAndDefaultSkipsIgnoreRaycast) {
  const int monster = engine::LayerMask::NameToLayer("Monster");
  // An unknown name gives -1, so this stops the test early if the project's settings lack the
  // layer.
  ASSERT_GE(monster, 8);
  GameObject* near = Box("near", {0, 0, 5});
  GameObject* middle = Box("middle", {0, 0, 10});
  Box("far", {0, 0, 15});
  // The layers change after the colliders exist and no sync follows, yet the rays below respect
  // them. The far box keeps layer 0, Default.
  near->layer = 2;  // "Ignore Raycast"
  middle->layer = monster;

  struct Row {
    const char* what;
    int mask;
    const char* expected;  // nullptr: no hit
  };
  const Row rows[] = {
      {"default mask", Physics::DefaultRaycastLayers, "middle"},
      {"every layer", Physics::AllLayers, "near"},
      {"Default only", engine::LayerMask::GetMask("Default"), "far"},
      {"Monster only", engine::LayerMask::GetMask("Monster"), "middle"},
      {"Ignore Raycast asked for", engine::LayerMask::GetMask("Ignore Raycast"), "near"},
      {"an empty layer", engine::LayerMask::GetMask("Plane"), nullptr},
      {"nothing", 0, nullptr},
  };
  // -5 has every bit set except bit 2, which is the Ignore Raycast layer.
  EXPECT_EQ(Physics::DefaultRaycastLayers, -5);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, row.mask);
    if (!row.expected) {
      EXPECT_FALSE(found);
      // A miss leaves no collider to compare, so the name check is skipped.
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->name(), row.expected);
  }
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
  GameObject* near = Box("near", {0, 0, 5});
  GameObject* far = Box("far", {0, 0, 15});
  auto* collider = near->GetComponent<engine::BoxCollider>();
  RaycastHit hit;

  // Takes effect on the very next ray, with no sync or frame in between.
  collider->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "far");
  collider->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "near");

  near->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "far");
  // Active again before it is destroyed, so the next miss is due to the destruction and not to the
  // inactive state.
  near->SetActive(true);

  engine::Destroy(near);
  // A frame is run so that the destruction has taken effect before the ray is cast.
  Frames(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "far");

  // The hit from the last ray still refers to this object, which is what the checks below rely on.
  engine::Destroy(far);
  Frames(1);
  EXPECT_FALSE(hit.collider) << "a kept hit forgets its destroyed collider";
  EXPECT_EQ(hit.transform(), nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(RaycastTest, ColliderContainingTheOriginIsNotHit) {
  const std::vector<std::pair<const char*, std::function<void(GameObject&)>>> containers = {
      {"box", [](GameObject& g) { g.AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4}); }},
      {"sphere", [](GameObject& g) { g.AddComponent<engine::SphereCollider>()->SetRadius(2); }},
      {"capsule", [](GameObject& g) { g.AddComponent<engine::CapsuleCollider>()->SetHeight(6); }},
      {"box on a rigidbody",
       [](GameObject& g) {
         // The collider joins a body here, so the rule is tested for shapes on bodies as well as
         // static ones.
         g.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
         g.AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
       }},
  };
  for (const auto& [name, build] : containers) {
    SCOPED_TRACE(name);
    engine::Engine::Reset();
    GameObject* container = GameObject::Create(name);
    // Off centre on purpose, with the origin still within the shape. The capsule's axis runs 0.5
    // from the origin, equal to its default radius, so that row starts right on its surface.
    container->transform().SetPosition({0, 0.5f, 0.5f});
    build(*container);
    Box("behind", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "behind");
    // From outside, the same collider is hit.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, -20}, {0, 0, 1}, hit));
    // The row's name doubles as the object's name, so it identifies the collider.
    EXPECT_EQ(hit.collider->name(), name);
  }
}

TEST_F(RaycastTest, MeshIsHitFromTheFrontOnly) {
  Ground(0.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 5, 2}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
  // The quad has two triangles; the test asks for a valid index without fixing which one is hit.
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_FALSE(Physics::Raycast({1, -5, 2}, {0, 1, 0})) << "the underside is a back face";
}

TEST_F(RaycastTest, UnlimitedRayReachesFarObjectsAndBadRaysHitNothing) {
  Box("far", {0, 0, 5000});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit));
  // The distance is in world units whatever the direction's length: 5000 - 0.5, not a third of it
  // for a direction of length 3. The wider tolerance allows for float precision at this range.
  EXPECT_NEAR(hit.distance, 4999.5f, 0.01f);

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "zero direction";
  // The far box lies straight ahead of this ray, so it is the negative length that makes it miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f)) << "negative length";
  EXPECT_FALSE(Physics::Raycast({0, NAN, 0}, {0, 0, 1})) << "NaN origin";
}

TEST_F(RaycastTest, ChildColliderOfARigidbodyReportsTheBodyAndItsOwnLayer) {
  GameObject* root = GameObject::Create("root");
  root->transform().SetPosition({0, 0, 10});
  root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  GameObject* left = GameObject::Create("left", &root->transform());
  left->transform().SetLocalPosition({-2, 0, 0});
  left->AddComponent<engine::BoxCollider>();
  GameObject* right = GameObject::Create("right", &root->transform());
  right->transform().SetLocalPosition({2, 0, 0});
  right->AddComponent<engine::BoxCollider>();
  // The layer is set on the child alone; the body's object keeps its own.
  right->layer = 2;

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-2, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "left");
  EXPECT_EQ(hit.rigidbody(), root->GetComponent<engine::Rigidbody>());
  // For a collider on a body, transform() gives the body's object, while collider still names the
  // child that was struck.
  EXPECT_EQ(hit.transform(), &root->transform());
  EXPECT_FALSE(Physics::Raycast({2, 0, 0}, {0, 0, 1})) << "the right child is on Ignore Raycast";
  EXPECT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, Physics::Infinity, Physics::AllLayers));

  // Children moved or scaled within the body follow at the next sync.
  left->transform().SetLocalPosition({-5, 0, 0});
  // Without this the left box would still be hit at x -2. After it the box spans x -5.5 to -4.5.
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({-2, 0, 0}, {0, 0, 1}));
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "left");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  left->transform().SetLocalScale({1, 1, 4});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {0, 0, 1}, hit));
  // Depth 4 around z 10 puts the face at 8.
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

}  // namespace
