// A renderer of several sub-meshes shows each in its own material, and a material changed at
// run time shows in its own sub-mesh's pixels only. A camera looks straight down, so the tops
// of the boxes face it and the light's share on them is known.
#include "SceneTestSupport.h"

using engine::PrimitiveType;

namespace {

class MaterialRenderTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    PlaceCamera({0, 10, 0}, {90, 0, 0});
    Shape("Ground", PrimitiveType::Plane, {0, 0, 0}, {30, 1, 30}, {0.6f, 0.6f, 0.6f, 1});
    // One renderer: a box on the left (the main shape) and a box on the right (its part).
    box = Shape("Pair", PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1}, kRed);
    box->center = {-1, 0.5f, 0};
    box->parts.push_back({PrimitiveType::Cube, {1, 1, 1}, {1, 0.5f, 0}, {0, 0, 0}});
    box->materials = {{kRed}, {kBlue}};
  }
  static constexpr glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1};
  static constexpr glm::vec4 kBlue{0.1f, 0.2f, 0.9f, 1};
  static constexpr glm::vec3 kLeftTop{-1, 1, 0}, kRightTop{1, 1, 0}, kUp{0, 1, 0};
  engine::MeshRenderer* box = nullptr;
};

TEST_F(MaterialRenderTest, EachSubMeshShowsItsOwnMaterial) {
  Frames(1);
  const engine::PixelImage shot = Shot();
  EXPECT_EQ(engine::Renderer::Instance().lastFrame().shapes, 3);  // ground and two sub-meshes
  EXPECT_THAT(PixelAt(shot, ScreenOf(kLeftTop)), ColorNear(Lit(kRed, kUp), 2));
  EXPECT_THAT(PixelAt(shot, ScreenOf(kRightTop)), ColorNear(Lit(kBlue, kUp), 2));
}

TEST_F(MaterialRenderTest, ChangingTheSecondMaterialRecoloursTheSecondSubMeshOnly) {
  Frames(1);
  const glm::u8vec4 leftBefore = PixelAt(Shot(), ScreenOf(kLeftTop));
  const glm::vec4 green(0.2f, 0.8f, 0.3f, 1);
  box->materials[1].color = green;
  Frames(1);
  const engine::PixelImage shot = Shot();
  EXPECT_THAT(PixelAt(shot, ScreenOf(kRightTop)), ColorNear(Lit(green, kUp), 2));
  EXPECT_EQ(PixelAt(shot, ScreenOf(kLeftTop)), leftBefore);
}

TEST_F(MaterialRenderTest, ASeeThroughMaterialBlendsItsSubMeshAlone) {
  Frames(1);
  const glm::vec4 ground = AsColor(PixelAt(Shot(), ScreenOf({1, 0, 2})));
  // Lifted off the ground, so that its bottom face does not lie in the ground's depth.
  box->parts[0].center.y = 1.5f;
  box->materials[1].color = {0.1f, 0.2f, 0.9f, 0.5f};
  Frames(1);
  const engine::PixelImage shot = Shot();
  // Straight down through the see-through box: its top and its bottom face (lit alike, as
  // faces seen from behind are lit as if they faced the viewer), each half over what is behind.
  const glm::vec4 seen = AsColor(PixelAt(shot, ScreenOf({1, 2, 0})));
  const glm::vec4 face = Lit(kBlue, kUp);
  const glm::vec4 want = (ground * 0.5f + face * 0.5f) * 0.5f + face * 0.5f;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], want[c], 3.0f / 255.0f) << "channel " << c;
  EXPECT_THAT(PixelAt(shot, ScreenOf(kLeftTop)), ColorNear(Lit(kRed, kUp), 2));  // still opaque
}

TEST_F(MaterialRenderTest, AHiddenMaterialHidesItsSubMesh) {
  box->materials[1].color.a = 0.0f;
  Frames(1);
  const engine::PixelImage shot = Shot();
  EXPECT_THAT(PixelAt(shot, ScreenOf(kRightTop)), ColorNear(Lit({0.6f, 0.6f, 0.6f, 1}, kUp), 2));  // the ground
  EXPECT_THAT(PixelAt(shot, ScreenOf(kLeftTop)), ColorNear(Lit(kRed, kUp), 2));
  EXPECT_EQ(engine::Renderer::Instance().lastFrame().shapes, 2);
}

}  // namespace
