// Blob shadows: where each caster's blob lies (pure geometry, no GL), and on screen that a
// blob darkens the ground under an object that asks for one and nowhere else.
#include "SceneTestSupport.h"

#include "engine/render/BlobShadow.h"

#include <optional>

using engine::GameObject;
using engine::PrimitiveType;

namespace {

engine::MeshRenderer* AddShape(const char* name, PrimitiveType shape, glm::vec3 position, glm::vec3 size,
                               engine::Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetPosition(position);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->shape = shape;
  r->size = size;
  return r;
}

engine::BlobShadow* AddCaster(const char* name, glm::vec3 position) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(position);
  auto* s = go->AddComponent<engine::BlobShadow>();
  s->size = {1.0f, 2.0f};
  s->opacity = 0.5f;
  s->fadeHeight = 4.0f;
  s->startHeight = 0.5f;
  return s;
}

class BlobShadowPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    AddShape("Ground", PrimitiveType::Plane, {0, 0, 0}, {40, 1, 40});
  }
  void TearDown() override { engine::Engine::Reset(); }
  static std::optional<engine::ShadowBlob> OnlyBlob() {
    const std::vector<engine::ShadowBlob> blobs = engine::CollectShadowBlobs();
    EXPECT_LE(blobs.size(), 1u);
    if (blobs.empty()) return std::nullopt;
    return blobs.front();
  }
};

TEST_F(BlobShadowPlacement, LiesOnTheGroundStraightBelowAndFadesWithHeight) {
  engine::BlobShadow* s = AddCaster("Hero", {1, 2, 3});
  s->transform().SetEulerAngles({0, 90, 0});  // facing +X
  const auto blob = OnlyBlob();
  ASSERT_TRUE(blob);
  EXPECT_NEAR(glm::distance(blob->point, glm::vec3(1, 0, 3)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(blob->normal, glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(blob->forward, glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
  EXPECT_EQ(blob->size, glm::vec2(1, 2));
  EXPECT_NEAR(blob->alpha, 0.5f * (1.0f - 2.0f / 4.0f), 1e-5f);
}

// What stands between a caster at (0, 3, 0) and the ground, and the height the blob lies at.
struct Underneath {
  const char* name;
  void (*build)();
  std::optional<float> blobHeight;  // none: no blob at all
};
void PrintTo(const Underneath& c, std::ostream* os) { *os << c.name; }

class BlobShadowUnderneath : public BlobShadowPlacement, public ::testing::WithParamInterface<Underneath> {};

TEST_P(BlobShadowUnderneath, TheBlobLiesOnTheFirstReceiverBelow) {
  AddCaster("Hero", {0, 3, 0});
  GetParam().build();
  const auto blob = OnlyBlob();
  ASSERT_EQ(blob.has_value(), GetParam().blobHeight.has_value());
  if (blob) {
    EXPECT_NEAR(blob->point.y, *GetParam().blobHeight, 1e-4f);
    EXPECT_NEAR(blob->point.x, 0.0f, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Render, BlobShadowUnderneath,
    ::testing::Values(
        Underneath{"OnlyTheGround", [] {}, 0.0f},
        Underneath{"ACrateBelow", [] { AddShape("Crate", PrimitiveType::Cube, {0, 0.5f, 0}, {2, 1, 2}); }, 1.0f},
        Underneath{"ACrateThatReceivesNone",
                   [] { AddShape("Crate", PrimitiveType::Cube, {0, 0.5f, 0}, {2, 1, 2})->receiveShadows = false; },
                   0.0f},
        Underneath{"ASeeThroughCrate",
                   [] { AddShape("Glass", PrimitiveType::Cube, {0, 0.5f, 0}, {2, 1, 2})->materials[0].color.a = 0.5f; },
                   0.0f},
        Underneath{"ABallBelow", [] { AddShape("Ball", PrimitiveType::Sphere, {0, 0.5f, 0}, {1, 1, 1}); }, 0.0f},
        Underneath{"ACrateBesideIt", [] { AddShape("Crate", PrimitiveType::Cube, {3, 0.5f, 0}, {2, 1, 2}); }, 0.0f},
        Underneath{"ARoofAboveIt", [] { AddShape("Roof", PrimitiveType::Cube, {0, 5, 0}, {4, 0.2f, 4}); }, 0.0f},
        Underneath{"ATurnedBoxPart",
                   [] {
                     // A thin slab turned 90 degrees about Z becomes a wall 2 m high under the caster.
                     auto* r = AddShape("Wall", PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1});
                     r->parts.push_back({PrimitiveType::Cube, {2, 0.2f, 0.2f}, {0, 1, 0}, {0, 0, 90}});
                     r->materials = {{glm::vec4(1)}, {glm::vec4(1)}};
                     r->size = {0.1f, 0.1f, 0.1f};
                     r->center = {5, 0, 0};
                   },
                   2.0f},
        Underneath{"NoGroundInReach",
                   [] { GameObject::Find("Ground")->transform().SetPosition({0, -30, 0}); }, std::nullopt},
        Underneath{"TooHighAboveTheGround",
                   [] { GameObject::Find("Ground")->transform().SetPosition({0, -2, 0}); }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlobShadowPlacement, TheCastersOwnShapesReceiveNone) {
  engine::BlobShadow* s = AddCaster("Hero", {0, 1, 0});
  // A body whose top is right under the search's start.
  AddShape("Body", PrimitiveType::Cube, {0, 0.75f, 0}, {1, 0.5f, 1}, &s->transform());
  const auto blob = OnlyBlob();
  ASSERT_TRUE(blob);
  EXPECT_NEAR(blob->point.y, 0.0f, 1e-4f);
}

TEST_F(BlobShadowPlacement, ACastingRenderersChildShapesReceiveNone) {
  auto* shell = AddShape("Shell", PrimitiveType::Cube, {0, 1, 0}, {1, 1, 1});
  shell->castShadows = true;
  AddShape("Foot", PrimitiveType::Cube, {0, 0.55f, 0}, {0.4f, 0.1f, 0.4f}, &shell->transform());
  const auto blob = OnlyBlob();
  ASSERT_TRUE(blob);
  EXPECT_NEAR(blob->point.y, 0.0f, 1e-4f);
}

TEST_F(BlobShadowPlacement, OnASlopeTheBlobTurnsToTheSurface) {
  // A ramp rising 1 m over 2 m along +Z.
  auto* ramp = AddShape("Ramp", PrimitiveType::Mesh, {-1, 0, -1}, {1, 1, 1});
  ASSERT_TRUE(ramp->SetMesh({{0, 0, 0}, {2, 0, 0}, {2, 1, 2}, {0, 1, 2}}, {0, 3, 2, 0, 2, 1}));
  AddCaster("Hero", {0, 3, 0});
  const auto blob = OnlyBlob();
  ASSERT_TRUE(blob);
  EXPECT_NEAR(blob->point.y, 0.5f, 1e-4f);  // half way up
  const glm::vec3 slope = glm::normalize(glm::vec3(0, 2, -1));
  EXPECT_NEAR(glm::distance(blob->normal, slope), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(blob->forward, blob->normal), 0.0f, 1e-4f);
}

TEST_F(BlobShadowPlacement, ARendererThatCastsShadowsGetsABlobOfItsFootprint) {
  auto* crate = AddShape("Crate", PrimitiveType::Cube, {2, 1.5f, 0}, {1, 1, 2});
  crate->castShadows = true;
  const auto blob = OnlyBlob();
  ASSERT_TRUE(blob);
  EXPECT_NEAR(glm::distance(blob->point, glm::vec3(2, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(blob->size.x, 1.0f * 1.3f, 1e-4f);  // reaching a little past its sides
  EXPECT_NEAR(blob->size.y, 2.0f * 1.3f, 1e-4f);
  EXPECT_NEAR(blob->alpha, 0.5f * (1.0f - 1.0f / 4.0f), 1e-5f);  // its bottom is 1 m up
}

TEST_F(BlobShadowPlacement, AShapeSunkIntoTheGroundStillCastsOnIt) {
  AddShape("Stump", PrimitiveType::Cylinder, {0, 0.4f, 0}, {1, 1, 1})->castShadows = true;  // 0.1 m under
  const auto blob = OnlyBlob();
  ASSERT_TRUE(blob);
  EXPECT_NEAR(blob->point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(blob->alpha, 0.5f, 1e-5f);  // on the ground: full darkness
}

// On screen: a camera looks down at 45 degrees on a grey ground with two lifted boxes, one
// casting, one not, and two lifted balls nearer the camera, one with a BlobShadow, one
// without. Nothing stands between the camera and the ground under each of them.
class BlobShadowRenderTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    PlaceCamera({0, 6, -6}, {45, 0, 0});
    Shape("Ground", PrimitiveType::Plane, {0, 0, 0}, {30, 1, 30}, kGround);
    Shape("Casting", PrimitiveType::Cube, {-2, 1.5f, 0}, {1, 1, 1}, {0.9f, 0.3f, 0.2f, 1})->castShadows = true;
    Shape("Plain", PrimitiveType::Cube, {2, 1.5f, 0}, {1, 1, 1}, {0.9f, 0.3f, 0.2f, 1});
    Shape("Ball", PrimitiveType::Sphere, {-2, 1.5f, -3}, {1, 1, 1}, {0.2f, 0.4f, 0.9f, 1})
        ->gameObject()
        .AddComponent<engine::BlobShadow>()
        ->startHeight = 0.0f;
    Shape("PlainBall", PrimitiveType::Sphere, {2, 1.5f, -3}, {1, 1, 1}, {0.2f, 0.4f, 0.9f, 1});
  }
  static constexpr glm::vec4 kGround{0.7f, 0.7f, 0.7f, 1};
};

TEST_F(BlobShadowRenderTest, TheGroundDarkensUnderObjectsThatAskForABlobOnly) {
  Frames(1);
  const engine::PixelImage shot = Shot();
  EXPECT_EQ(engine::Renderer::Instance().lastFrame().shadows, 2);
  const glm::vec4 ground = Lit(kGround, {0, 1, 0});
  EXPECT_THAT(PixelAt(shot, ScreenOf({0, 0, 1})), ColorNear(ground, 1));  // open ground
  struct Row {
    const char* name;
    glm::vec3 below;
    float darkness;  // the blob's alpha right under the caster
  } rows[] = {
      {"Casting", {-2, 0, 0}, 0.5f * (1.0f - 1.0f / 4.0f)},  // bottom 1 m up
      {"Plain", {2, 0, 0}, 0.0f},
      {"Ball", {-2, 0, -3}, 0.5f * (1.0f - 1.5f / 4.0f)},  // measured from its centre
      {"PlainBall", {2, 0, -3}, 0.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_THAT(PixelAt(shot, ScreenOf(r.below)), ColorNear(ground * (1.0f - r.darkness), 2));
  }
}

TEST_F(BlobShadowRenderTest, ABlobIsSoftTowardsItsRim) {
  Frames(1);
  const engine::PixelImage shot = Shot();
  // Towards the camera along the casting box's blob (1.3 m long): darker at the middle than half way out,
  // and untouched past its rim.
  const float middle = AsColor(PixelAt(shot, ScreenOf({-2, 0, 0}))).r;
  const float halfWay = AsColor(PixelAt(shot, ScreenOf({-2, 0, -0.33f}))).r;
  const float past = AsColor(PixelAt(shot, ScreenOf({-2, 0, -0.8f}))).r;
  EXPECT_LT(middle, halfWay - 0.02f);
  EXPECT_LT(halfWay, past - 0.02f);
  EXPECT_NEAR(past, Lit(kGround, {0, 1, 0}).r, 1.5f / 255.0f);
}

}  // namespace
