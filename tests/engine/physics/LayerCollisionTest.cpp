// The layer collision matrix: which colliders pass through each other, at once and after a
// change, for single colliders and the colliders of a compound body; and its settings form.
#include "PhysicsFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/LayerSettingsFolder.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <functional>

using engine::GameObject;
using engine::Physics;

namespace {

// Layer numbers, not masks: a ray's mask needs 1 << kFloor. The settings tests below write 8 and 9
// out as plain numbers.
constexpr int kFloor = 8, kBox = 9, kChild = 10, kLower = 11;

class LayerCollisionTest : public PhysicsTest {
 protected:
  // Both pointers refer to objects the engine holds. The row loop reads them before the next reset
  // and does not keep them.
  struct Drop {
    GameObject* body = nullptr;
    ContactLog* log = nullptr;
  };

  static GameObject* Floor() {
    GameObject* floor = Ground();
    floor->layer = kFloor;
    return floor;
  }
  static Drop DropBox(float y) {
    GameObject* box = Box("box", {0, y, 0}, 1.0f, 1.0f);
    box->layer = kBox;
    // Keeps the box upright, so its resting height tells exactly which collider carries it.
    Body(box)->SetFreezeRotation(true);
    return {box, box->AddComponent<ContactLog>()};
  }
  // A box on layer kBox with a second box, a child on layer kChild, hanging 1 m below it.
  static Drop DropBoxWithChild(float y) {
    Drop drop = DropBox(y);
    GameObject* child = GameObject::Create("child", &drop.body->transform());
    child->layer = kChild;
    // The two unit boxes are stacked without a gap. Standing on the child, the body's centre is
    // 1.5 above the floor; if the child passes through, the body's own box lands and the centre is
    // at 0.5.
    child->transform().SetLocalPosition({0, -1, 0});
    child->AddComponent<engine::BoxCollider>();
    return drop;
  }
};

TEST_F(LayerCollisionTest, IgnoredLayersPassThroughEachOtherFromTheNextStep) {
  // NaN is not equal even to itself, so the loop below has to recognise it with std::isnan rather
  // than by comparison.
  const float kFellThrough = NAN;
  struct Row {
    const char* what;
    // Called only after the reset in the loop, because a reset takes the matrix back to its
    // starting state and would wipe out pairs ignored earlier.
    std::function<Drop()> build;
    std::function<void(Drop&)> midway;  // after 50 steps, once the box has landed
    float restY;                        // NAN: fell through the floor
    std::size_t enters;
  };
  const Row rows[] = {
      {"nothing ignored", [] { Floor(); return DropBox(2); }, nullptr, 0.5f, 1},
      {"floor and box ignored",
       [] {
         Physics::IgnoreLayerCollision(kFloor, kBox);
         Floor();
         return DropBox(2);
       },
       nullptr, kFellThrough, 0},
      {"ignored, then collide again",
       [] {
         // The pair is ignored as (box, floor) and released as (floor, box); the collision returns
         // only if the order of the two layers makes no difference.
         Physics::IgnoreLayerCollision(kBox, kFloor);
         Physics::IgnoreLayerCollision(kFloor, kBox, false);
         Floor();
         return DropBox(2);
       },
       nullptr, 0.5f, 1},
      {"another pair ignored",
       [] {
         // Box against box says nothing about box against floor, so the landing is unaffected.
         Physics::IgnoreLayerCollision(kBox, kBox);
         Floor();
         return DropBox(2);
       },
       nullptr, 0.5f, 1},
      {"ignored while resting on the floor", [] { Floor(); return DropBox(2); },
       [](Drop&) { Physics::IgnoreLayerCollision(kFloor, kBox); }, kFellThrough, 1},
      {"moved to an ignored layer while resting",
       [] {
         Physics::IgnoreLayerCollision(kFloor, kChild);
         Floor();
         return DropBox(2);
       },
       [](Drop& d) { d.body->layer = kChild; }, kFellThrough, 1},
      // The child's layer counts for the child, not the body's: it sinks, the body's own box lands.
      {"child of a body on an ignored layer",
       [] {
         Physics::IgnoreLayerCollision(kFloor, kChild);
         Floor();
         return DropBoxWithChild(3);
       },
       nullptr, 0.5f, 1},
      {"child of a body, nothing ignored", [] { Floor(); return DropBoxWithChild(3); }, nullptr, 1.5f, 1},
      // Two bodies: the child passes through the lower body, the upper box lands on it.
      {"child of a body over another body",
       [] {
         // The upper box lands on the lower one, whose top is at 1, and rests at 1.5. The child
         // then hangs at 0.5, inside the lower box, with its base on the floor. That makes two
         // begins for the body: its own box with the lower body and the child with the floor.
         Physics::IgnoreLayerCollision(kChild, kLower);
         Floor();
         GameObject* lower = Box("lower", {0, 0.5f, 0}, 1.0f, 1.0f);
         lower->layer = kLower;
         Body(lower)->SetFreezeRotation(true);
         return DropBoxWithChild(4);
       },
       nullptr, 1.5f, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    engine::Engine::Reset();
    Drop drop = row.build();
    Steps(50);
    // The landing has been counted by now, so rows that ignore the pair here expect one begin even
    // though the box then falls through.
    if (row.midway) row.midway(drop);
    Steps(100);
    const float y = drop.body->transform().position().y;
    if (std::isnan(row.restY)) {
      // Nothing lies under the floor, so a box that got through keeps falling well past this
      // height.
      EXPECT_LT(y, -2.0f);
    } else {
      EXPECT_NEAR(y, row.restY, 0.05f);
    }
    EXPECT_EQ(drop.log->enters.size(), row.enters);
  }
}

TEST_F(LayerCollisionTest, RaysIgnoreTheMatrixAndBadLayersChangeNothing) {
  GameObject* floor = Floor();
  // Ignoring the floor's layer even against itself must not hide it from a ray whose mask includes
  // that layer.
  Physics::IgnoreLayerCollision(kFloor, kFloor);
  // No step runs in this test, so this call has to bring the physics world up to date with the new
  // floor before the ray is cast.
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 10.0f, 1 << kFloor));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kFloor, kFloor));

  engine::LogCapture capture;
  // 32 and -1 lie just outside the two ends of the valid range; each call logs one message.
  Physics::IgnoreLayerCollision(kFloor, 32);
  Physics::IgnoreLayerCollision(-1, kBox);
  EXPECT_EQ(capture.CountContaining("layer numbers must be between 0 and 31"), 2u);
  // Asking about a layer out of range answers false, as for a pair that collides.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kFloor, 32));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kBox, kFloor));
  (void)floor;
}

// The settings file's "ignoreCollisions" is where the matrix starts, and where a reset takes it back.
class LayerSettingsTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // The folder is made after the base set-up and released before the base tear-down, so it
    // exists only while the fixture is fully set up. The optional allows this timing.
    settings_.emplace("arena-matrix");
  }
  void TearDown() override {
    settings_.reset();
    PhysicsTest::TearDown();
  }
  std::filesystem::path Write(const std::string& text) { return settings_->Write(text); }
  const std::filesystem::path& dir() const { return settings_->dir(); }
  std::optional<LayerSettingsFolder> settings_;
};

TEST_F(LayerSettingsTest, TheFilesIgnoredPairsStartTheMatrixAndResetsGoBackToThem) {
  // Layers may be given by name or by number: the list stands for the pairs 8-9 and 9-9.
  Write(R"({"layers": {"8": "Plane", "9": "Monster"}, "ignoreCollisions": [["Plane", "Monster"], [9, 9]]})");
  // No explicit load follows. Once the old settings are dropped and the data path points at the
  // new folder, the queries must already see the file's pairs.
  engine::LayerMask::Unload();
  engine::Application::SetDataPath(dir());
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));

  // One change releases a pair from the file and the other ignores a pair the file lacks, so the
  // reset has to undo a change in each direction.
  Physics::IgnoreLayerCollision(8, 9, false);
  Physics::IgnoreLayerCollision(0, 8);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
  engine::Engine::Reset();
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 8));

  // Loading other settings replaces the matrix.
  ASSERT_TRUE(engine::LayerMask::LoadSettings(Write(R"({"layers": {"8": "Plane"}})")));
  // The new file has no "ignoreCollisions" at all, which must clear the earlier pairs rather than
  // leave them in place.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
}

TEST_F(LayerSettingsTest, ABadIgnoredPairIsOneErrorLineNamingItsPathAndEveryPairCollides) {
  struct Row {
    const char* pairs;
    // Starts with the path to the faulty value: /ignoreCollisions/0/1 is the second layer of the
    // first pair.
    const char* fault;
  };
  const Row rows[] = {
      {R"({})", "/ignoreCollisions: expected a list of [layer, layer] pairs"},
      {R"([["Plane"]])", "/ignoreCollisions/0: expected a [layer, layer] pair"},
      {R"([["Plane", "Monster"], "Plane"])", "/ignoreCollisions/1: expected a [layer, layer] pair"},
      {R"([["Plane", "Nope"]])", "/ignoreCollisions/0/1: no layer is named 'Nope'"},
      {R"([[32, 8]])", "/ignoreCollisions/0/0: a layer number must be 0..31"},
      {R"([[8, true]])", "/ignoreCollisions/0/1: a layer is a number 0..31 or a layer name"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pairs);
    // The row's text is inserted as raw JSON, so a row can also supply something that is not a
    // list, such as {}.
    const auto file = Write(std::string(R"({"layers": {"8": "Plane", "9": "Monster"}, "ignoreCollisions": )") +
                            row.pairs + "}");
    engine::LogCapture capture;
    EXPECT_FALSE(engine::LayerMask::LoadSettings(file));
    const auto errors = capture.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr(file.string()));
    EXPECT_THAT(errors[0], ::testing::HasSubstr(row.fault));
    // A faulty file is rejected as a whole. In the row whose second entry is bad, the valid first
    // pair Plane-Monster must not remain ignored, and the layer names from the same file are not
    // taken over either.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_EQ(engine::LayerMask::NameToLayer("Plane"), -1);
  }
}

}  // namespace
