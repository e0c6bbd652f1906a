/*
 * Pins down the conventions of Transform: the sense and range of Euler angles, what reparenting
 * does to a pose, the order and lookup of children, and which components hear of a new parent. The
 * tests build small hierarchies with GameObject::Create, change them through transform(), and read
 * back local or world values. Rotations are compared by their effect on a vector or by a
 * quaternion dot product, since different angles can describe the same rotation.
 */
#include "EngineFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <glm/gtc/epsilon.hpp>

using engine::GameObject;

namespace {
// Uses EXPECT, so a failure reports each wrong axis instead of stopping at the first. The default
// tolerance suits values near 1 to 10; angles in degrees are given a wider one by the callers.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(EngineTest, EulerConventionsYawRightPitchDown) {
  struct Row {
    glm::vec3 euler;
    glm::vec3 forward;
  };
  // Each rotation is applied to +Z, the forward axis. A pitch of 30 gives (0, -sin 30, cos 30) =
  // (0, -0.5, 0.866).
  const Row rows[] = {
      {{0, 90, 0}, {1, 0, 0}},           // positive yaw turns right
      {{30, 0, 0}, {0, -0.5f, 0.8660254f}},  // positive pitch looks down
      {{0, 0, 90}, {0, 0, 1}},           // roll keeps forward
      {{0, 180, 0}, {0, 0, -1}},
  };
  for (const Row& r : rows) ExpectNear(engine::EulerToQuat(r.euler) * glm::vec3(0, 0, 1), r.forward);
  // The roll row above cannot show the direction of roll, as forward does not move. Here +X
  // turning to +Y fixes the sign.
  ExpectNear(engine::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST_F(EngineTest, EulerAnglesRoundTripIntoZeroTo360) {
  const glm::vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 200, 350}, {0, 0, 0}, {45, 0, 0}, {300, 10, 0}};
  for (const glm::vec3& e : cases) {
    const glm::vec3 back = engine::QuatToEuler(engine::EulerToQuat(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation, even where the angles differ in form.
    const glm::quat a = engine::EulerToQuat(e), b = engine::EulerToQuat(back);
    // q and -q are the same rotation, so the dot product may be 1 or -1; only its size matters.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  // A negative pitch comes back as its positive equivalent: -10 + 360 = 350.
  const glm::vec3 plain = engine::QuatToEuler(engine::EulerToQuat({-10, 20, 30}));
  ExpectNear(plain, {350, 20, 30}, 1e-3f);
}

TEST_F(EngineTest, SetParentKeepsWorldOrLocalPose) {
  GameObject* parent = GameObject::Create("P");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("C");
  child->transform().SetPosition({10, 0, 4});

  child->transform().SetParent(&parent->transform(), true);
  ExpectNear(child->transform().position(), {10, 0, 4});
  ExpectNear(child->transform().localPosition(), {-2, 0, 0});  // 4 along world +Z = parent's -X, halved
  // Under a parent of scale 2 the world scale stays 1 only if the local scale was changed to 0.5.
  ExpectNear(child->transform().lossyScale(), {1, 1, 1});

  child->transform().SetParent(nullptr, false);
  ExpectNear(child->transform().position(), {-2, 0, 0});  // local pose kept, now in world space
  EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(EngineTest, ChildrenKeepOrderAndFindWalksPaths) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", &root->transform());
  GameObject* b = GameObject::Create("B", &root->transform());
  GameObject::Create("Leaf", &b->transform());
  EXPECT_EQ(root->transform().GetChild(0), &a->transform());
  EXPECT_EQ(root->transform().GetChild(1), &b->transform());
  // Moving B to the front pushes A to index 1. The Find calls below go by name, so the new order
  // does not affect them.
  b->transform().SetSiblingIndex(0);
  EXPECT_EQ(root->transform().GetChild(0), &b->transform());
  ASSERT_NE(root->transform().Find("B/Leaf"), nullptr);
  // Each part of the path is looked up among the children of the part before it, so a Leaf under B
  // is not found through A.
  EXPECT_EQ(root->transform().Find("A/Leaf"), nullptr);
  // A cycle is refused.
  root->transform().SetParent(&b->transform());
  EXPECT_EQ(root->transform().parent(), nullptr);
}

TEST_F(EngineTest, LookAtPointsForwardAtTarget) {
  GameObject* go = GameObject::Create("Eye");
  go->transform().SetPosition({1, 2, 3});
  // The argument is a point, not a direction: (1, 2, 13) - (1, 2, 3) = (0, 0, 10), which points
  // along +Z. The second target lies 10 along +X, which matches a yaw of 90.
  go->transform().LookAt(glm::vec3(1, 2, 13));
  ExpectNear(go->transform().forward(), {0, 0, 1});
  go->transform().LookAt(glm::vec3(11, 2, 3));
  ExpectNear(go->transform().forward(), {1, 0, 0});
  ExpectNear(go->transform().up(), {0, 1, 0});
  ExpectNear(go->transform().eulerAngles(), {0, 90, 0}, 1e-3f);
}

// The callback must reach the moved object and its descendants once per real change, and neither
// the old parent nor a move that changes nothing may trigger it.
TEST_F(EngineTest, SetParentTellsEveryComponentOfTheMovedSubtreeOnce) {
  struct Listener : engine::Behaviour {
    int heard = 0;
    void OnTransformParentChanged() override { ++heard; }
  };
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* moved = GameObject::Create("Moved", &a->transform());
  GameObject* child = GameObject::Create("Child", &moved->transform());
  child->SetActive(false);  // inactive ones hear it too
  // The listeners are added after the hierarchy is built, so the Create calls with a parent cannot
  // add to the counts.
  auto* onMoved = moved->AddComponent<Listener>();
  auto* onChild = child->AddComponent<Listener>();
  auto* onA = a->AddComponent<Listener>();
  struct Step {
    const char* what;
    engine::Transform* to;
    int heard;  // by each component of the moved subtree, so far
  };
  // The counts run on from row to row: 1 after moving to B, still 1 for B again, 2 at the root,
  // still 2 when the cycle is refused. The order of the rows therefore matters.
  const Step steps[] = {
      {"to another parent", &b->transform(), 1},
      {"to the same parent again (no change)", &b->transform(), 1},
      {"to the scene root", nullptr, 2},
      {"under its own child (refused)", &child->transform(), 2},
  };
  for (const Step& step : steps) {
    if (step.to == &child->transform()) {
      // The capture lives only in this block, so it covers the refused move and nothing else.
      engine::LogCapture quiet;
      moved->transform().SetParent(step.to);
    } else {
      moved->transform().SetParent(step.to);
    }
    EXPECT_EQ(onMoved->heard, step.heard) << step.what;
    EXPECT_EQ(onChild->heard, step.heard) << step.what;
  }
  EXPECT_EQ(onA->heard, 0) << "the old parent did not move";
}
