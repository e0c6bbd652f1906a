// The world pose a Transform caches is the one a walk up the parent chain gives, to the bit,
// after any change anywhere in the tree: each row reads every pose (so every cache is filled),
// makes one change, and compares every object's cached pose with the chain walked afresh.
#include "EngineFixture.h"

#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <functional>

using engine::GameObject;
using engine::Transform;

namespace {

// The world matrix, rotation and scale computed from the local poses alone.
glm::mat4 ChainMatrix(const Transform& t) {
  // Float matrix products depend on how they are grouped, so the bitwise comparison needs the same
  // order here as in Transform: translation, rotation, scale, with the parent's matrix multiplied
  // on the left.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  return t.parent() ? ChainMatrix(*t.parent()) * local : local;
}
// Multiplies the quaternions themselves instead of extracting a rotation from the matrix, where
// scale is mixed in and the bits would differ.
glm::quat ChainRotation(const Transform& t) {
  return t.parent() ? ChainRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// A component-wise product that ignores rotation. For C at the start it is about (1.5, 0.8, 1.1) *
// 1 * 0.3 = (0.45, 0.24, 0.33).
glm::vec3 ChainScale(const Transform& t) { return t.parent() ? ChainScale(*t.parent()) * t.localScale() : t.localScale(); }

// Stricter than ==, as it tells 0.0 from -0.0. It suits the glm types compared here, which are
// plain floats without padding.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Two roots; A has a child B, which has children C and D. Poses are awkward floats on purpose.
struct Tree {
  // Members are initialized in declaration order, so each parent must be declared before its
  // children.
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", &a->transform());
  GameObject* c = GameObject::Create("C", &b->transform());
  GameObject* d = GameObject::Create("D", &b->transform());
  GameObject* other = GameObject::Create("Other");
  Tree() {
    a->transform().SetLocalPosition({1.3f, -0.7f, 2.1f});
    a->transform().SetLocalEulerAngles({10.0f, 33.0f, 5.0f});
    // Uneven scale above the turned B shears its subtree, so a world matrix rebuilt from world
    // position, rotation and scale would not match the chain.
    a->transform().SetLocalScale({1.5f, 0.8f, 1.1f});
    b->transform().SetLocalPosition({0.2f, 1.9f, -3.3f});
    b->transform().SetLocalEulerAngles({-20.0f, 71.0f, 0.0f});
    c->transform().SetLocalPosition({0.5f, 0.25f, 0.125f});
    c->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    d->transform().SetLocalPosition({-1.0f, 0.0f, 4.0f});
    other->transform().SetLocalPosition({7.0f, 0.0f, -2.0f});
    other->transform().SetLocalEulerAngles({0.0f, -45.0f, 0.0f});
  }
  std::vector<GameObject*> all() const { return {a, b, c, d, other}; }
};

// A value left unread here would first be computed after the change and could not show up as
// stale.
void ReadEverything(const Tree& tree) {
  for (GameObject* g : tree.all()) {
    const Transform& t = g->transform();
    (void)t.localToWorldMatrix();
    (void)t.worldToLocalMatrix();
    (void)t.position();
    (void)t.rotation();
    (void)t.lossyScale();
  }
}

struct Change {
  const char* name;
  std::function<void(Tree&)> apply;
};
// GoogleTest finds this by argument lookup and prints the row's name in place of the object's raw
// bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class WorldPoseCache : public EngineTest, public ::testing::WithParamInterface<Change> {};

TEST_P(WorldPoseCache, EveryPoseIsTheChainWalkedAfreshAfterTheChange) {
  Tree tree;
  ReadEverything(tree);
  GetParam().apply(tree);
  for (GameObject* g : tree.all()) {
    const Transform& t = g->transform();
    SCOPED_TRACE(g->name);
    // Built from the local poses as they stand after the change. For rows that set a world pose,
    // this proves that cache and locals agree, not that the object landed where it was asked to
    // go.
    const glm::mat4 matrix = ChainMatrix(t);
    EXPECT_TRUE(SameBits(t.localToWorldMatrix(), matrix));
    EXPECT_TRUE(SameBits(t.worldToLocalMatrix(), glm::inverse(matrix)));
    EXPECT_TRUE(SameBits(t.rotation(), ChainRotation(t)));
    EXPECT_TRUE(SameBits(t.lossyScale(), ChainScale(t)));
    // The parent's matrix is applied to the local position, with w = 1 so that its translation
    // counts. A root's position is its local position, unchanged.
    const glm::vec3 position = t.parent() ? glm::vec3(ChainMatrix(*t.parent()) * glm::vec4(t.localPosition(), 1.0f))
                                          : t.localPosition();
    EXPECT_TRUE(SameBits(t.position(), position));
  }
}

// The rows change a root, the middle node and the leaves, by local setters, world setters and
// reparenting, since each must refresh the changed object and everything below it. The last row
// moves an unrelated root, after which the other tree must still be right. The closing lambda
// names the tests, so row names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Transform, WorldPoseCache,
    ::testing::Values(
        Change{"RootMoved", [](Tree& t) { t.a->transform().SetLocalPosition({-4.0f, 2.0f, 0.5f}); }},
        Change{"RootTurned", [](Tree& t) { t.a->transform().SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0))); }},
        Change{"RootScaled", [](Tree& t) { t.a->transform().SetLocalScale({2.0f, 2.0f, 0.5f}); }},
        Change{"MiddleTurnedByEuler", [](Tree& t) { t.b->transform().SetLocalEulerAngles({0.0f, 12.5f, 80.0f}); }},
        Change{"MiddlePlacedInWorld", [](Tree& t) { t.b->transform().SetPosition({3.0f, 3.0f, 3.0f}); }},
        Change{"MiddleRotatedInWorld", [](Tree& t) { t.b->transform().SetRotation(glm::angleAxis(1.1f, glm::vec3(1, 0, 0))); }},
        Change{"MiddleRotatedBy", [](Tree& t) { t.b->transform().Rotate({5.0f, 10.0f, 15.0f}); }},
        Change{"MiddleRotatedByInWorld", [](Tree& t) { t.b->transform().Rotate({5.0f, 10.0f, 15.0f}, false); }},
        Change{"LeafTranslated", [](Tree& t) { t.c->transform().Translate({1.0f, 0.0f, 0.0f}); }},
        Change{"LeafLooksAt", [](Tree& t) { t.c->transform().LookAt(glm::vec3(10.0f, 2.0f, -5.0f)); }},
        Change{"LeafForwardSet", [](Tree& t) { t.d->transform().SetForward({0.0f, 0.3f, -1.0f}); }},
        Change{"MiddleReparentedKeepingWorldPose", [](Tree& t) { t.b->transform().SetParent(&t.other->transform()); }},
        Change{"MiddleReparentedKeepingLocalPose",
               [](Tree& t) { t.b->transform().SetParent(&t.other->transform(), false); }},
        Change{"MiddleMadeARoot", [](Tree& t) { t.b->transform().SetParent(nullptr); }},
        Change{"RootPutUnderAnother", [](Tree& t) { t.a->transform().SetParent(&t.other->transform()); }},
        Change{"OtherRootMovedOnly", [](Tree& t) { t.other->transform().SetLocalPosition({0.0f, 9.0f, 0.0f}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The parent's pose is read before the child exists, so its cache is already filled when the child
// is attached. The child must still join in later updates.
TEST_F(EngineTest, AChildMadeUnderAnAlreadyReadParentFollowsItsLaterMoves) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  (void)parent->transform().position();
  GameObject* child = GameObject::Create("Child", &parent->transform());
  child->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  // (1, 2, 3) + (1, 0, 0) = (2, 2, 3). This read also fills the child's cache, so if the parent's
  // next move failed to reach it, the last check would see (2, 2, 3) again instead of (1, 0, 0).
  EXPECT_EQ(child->transform().position(), glm::vec3(2.0f, 2.0f, 3.0f));
  parent->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(child->transform().position(), glm::vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace
