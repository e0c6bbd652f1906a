// Particles on screen: where they are drawn, how the two blend modes mix with what is behind,
// their order far to near, the sprite's orientation, hiding behind opaque shapes, and a burst
// of several systems drawn in a handful of draw calls. A
// camera looks straight down on a grey ground; particles stand still (no speed, no gravity,
// long lives) at chosen points of a world-space emitter.
#include "SceneTestSupport.h"

#include "engine/core/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/Sprite.h"

using engine::GameObject;
using engine::ParticleBlend;
using engine::ParticleSystem;
using engine::PrimitiveType;

namespace {

class ParticleRenderTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    PlaceCamera({0, 10, 0}, {90, 0, 0});
    Shape("Ground", PrimitiveType::Plane, {0, 0, 0}, {30, 1, 30}, {0.6f, 0.6f, 0.6f, 1});
  }
  static ParticleSystem* Emitter(const char* name, ParticleBlend blend = ParticleBlend::Alpha) {
    GameObject* go = GameObject::Create(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->rateOverTime = 0.0f;
    ps->startSpeed = 0.0f;
    ps->startLifetime = 100.0f;
    ps->startSize = 1.0f;
    ps->simulationSpace = engine::ParticleSpace::World;
    go->AddComponent<engine::ParticleSystemRenderer>()->blendMode = blend;
    return ps;
  }
  static void EmitAt(ParticleSystem& ps, glm::vec3 at, glm::vec4 color) {
    ps.transform().SetPosition(at);
    ps.startColor = color;
    ps.Emit(1);
  }
  // The pixel at a world point.
  static glm::vec4 ColorAt(const engine::PixelImage& shot, glm::vec3 world) {
    return AsColor(PixelAt(shot, ScreenOf(world)));
  }
};

TEST_F(ParticleRenderTest, AParticleShowsItsColourWhereItIsAndNowhereElse) {
  Frames(1);
  const engine::PixelImage before = Shot();
  EmitAt(*Emitter("Fx"), {1, 1, 0}, {1, 0, 0, 1});
  Frames(1);
  const engine::PixelImage after = Shot();
  EXPECT_EQ(engine::Renderer::Instance().lastFrame().particles, 1);
  EXPECT_THAT(PixelAt(after, ScreenOf({1, 1, 0})), ColorNear(glm::vec4(1, 0, 0, 1), 2));
  // Clear of its square (1 m wide), the ground is as it was.
  for (glm::vec3 away : {glm::vec3(-1, 0, 0), glm::vec3(1, 0, 2), glm::vec3(3, 0, 0)})
    EXPECT_EQ(PixelAt(after, ScreenOf(away)), PixelAt(before, ScreenOf(away))) << away.x << ", " << away.z;
}

struct BlendCase {
  const char* name;
  ParticleBlend blend;
  glm::vec4 (*expected)(glm::vec4 behind, glm::vec4 particle);
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class ParticleBlending : public ParticleRenderTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(ParticleBlending, MixesTheParticleWithWhatIsBehind) {
  const glm::vec3 at(0, 1, 0), ground(0, 0, 0);
  Frames(1);
  const glm::vec4 behind = ColorAt(Shot(), ground);
  const glm::vec4 color(0.6f, 0.3f, 0.0f, 0.5f);
  EmitAt(*Emitter("Fx", GetParam().blend), at, color);
  Frames(1);
  const glm::vec4 seen = ColorAt(Shot(), at);
  const glm::vec4 want = GetParam().expected(behind, color);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], want[c], 3.0f / 255.0f) << "channel " << c;
}

INSTANTIATE_TEST_SUITE_P(
    Render, ParticleBlending,
    ::testing::Values(BlendCase{"Alpha", ParticleBlend::Alpha,
                                [](glm::vec4 b, glm::vec4 p) { return b * (1.0f - p.a) + p * p.a; }},
                      // Adds light: brighter than the ground in every channel the particle has.
                      BlendCase{"Additive", ParticleBlend::Additive,
                                [](glm::vec4 b, glm::vec4 p) { return glm::min(b + p * p.a, glm::vec4(1)); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrderCase {
  const char* name;
  bool nearFirst;       // emitted (or its system created) before the far one
  bool ownSystems;      // each particle in a system of its own
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ParticleOrder : public ParticleRenderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ParticleOrder, FarParticlesAreDrawnFirst) {
  // Both on the camera's axis: the near one (higher) must end up on top, half see-through.
  const glm::vec3 nearPoint(0, 5, 0), farPoint(0, 2, 0);
  const glm::vec4 nearColor(0, 1, 0, 0.6f), farColor(1, 0, 0, 0.6f);
  Frames(1);
  const glm::vec4 ground = ColorAt(Shot(), {0, 0, 0});
  ParticleSystem* first = Emitter("First");
  ParticleSystem* second = GetParam().ownSystems ? Emitter("Second") : first;
  if (GetParam().nearFirst) {
    EmitAt(*first, nearPoint, nearColor);
    EmitAt(*second, farPoint, farColor);
  } else {
    EmitAt(*first, farPoint, farColor);
    EmitAt(*second, nearPoint, nearColor);
  }
  Frames(1);
  const glm::vec4 seen = ColorAt(Shot(), {0, 0, 0});
  const glm::vec4 overFar = ground * (1.0f - farColor.a) + farColor * farColor.a;
  const glm::vec4 want = overFar * (1.0f - nearColor.a) + nearColor * nearColor.a;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], want[c], 3.0f / 255.0f) << "channel " << c;
}

INSTANTIATE_TEST_SUITE_P(Render, ParticleOrder,
                         ::testing::Values(OrderCase{"NearEmittedFirst", true, false},
                                           OrderCase{"FarEmittedFirst", false, false},
                                           OrderCase{"NearSystemFirst", true, true},
                                           OrderCase{"FarSystemFirst", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// 500 particles of five systems, alpha-blended and additive, two sprites, all mixed in depth
// around one point (as a hit, a birth and their sparks are): the alpha ones take a draw call
// per sprite run, the additive ones one per sprite.
TEST_F(ParticleRenderTest, AFiveHundredParticleBurstTakesAHandfulOfDrawCalls) {
  auto spark = engine::Sprite::Create("spark", 2, 2, std::vector<std::uint8_t>(16, 255));
  struct Source {
    const char* name;
    ParticleBlend blend;
    bool ownSprite;
    int count;
  };
  const Source sources[] = {{"Smoke", ParticleBlend::Alpha, false, 150},
                            {"Dust", ParticleBlend::Alpha, false, 100},
                            {"Sparks", ParticleBlend::Additive, false, 120},
                            {"Glints", ParticleBlend::Additive, true, 80},
                            {"Flash", ParticleBlend::Additive, false, 50}};
  engine::Random::InitState(7);
  for (const Source& source : sources) {
    ParticleSystem* ps = Emitter(source.name, source.blend);
    if (source.ownSprite) ps->GetComponent<engine::ParticleSystemRenderer>()->sprite = spark;
    for (int i = 0; i < source.count; ++i)
      EmitAt(*ps, {engine::Random::Range(-2.0f, 2.0f), engine::Random::Range(0.5f, 4.0f), engine::Random::Range(-2.0f, 2.0f)},
             {1, 0.5f, 0.2f, 0.5f});
  }
  Frames(1);
  const engine::Renderer::FrameStats stats = engine::Renderer::Instance().lastFrame();
  EXPECT_EQ(stats.particles, 500);
  EXPECT_EQ(stats.particleDrawCalls, 3);  // the alpha layer, then the additive default spot and spark
}

TEST_F(ParticleRenderTest, OpaqueShapesInFrontHideParticles) {
  Shape("Roof", PrimitiveType::Cube, {0, 4, 0}, {2, 0.2f, 2}, {0.1f, 0.2f, 0.9f, 1});
  Frames(1);
  const glm::u8vec4 roof = PixelAt(Shot(), ScreenOf({0, 4.1f, 0}));
  EmitAt(*Emitter("Below", ParticleBlend::Additive), {0, 1, 0}, {1, 1, 1, 1});
  EmitAt(*Emitter("Above"), {1, 6, 0}, {1, 0, 0, 1});  // in front of the roof
  Frames(1);
  const engine::PixelImage shot = Shot();
  EXPECT_EQ(PixelAt(shot, ScreenOf({0, 4.1f, 0})), roof);
  EXPECT_THAT(PixelAt(shot, ScreenOf({1, 6, 0})), ColorNear(glm::vec4(1, 0, 0, 1), 2));
}

TEST_F(ParticleRenderTest, TheSpritesTopRowShowsAtTheTopOfTheSquare) {
  // 1 x 2 pixels: an opaque top row, a clear bottom row.
  auto sprite = engine::Sprite::Create("half", 1, 2, {255, 255, 255, 255, 255, 255, 255, 0});
  ASSERT_NE(sprite, nullptr);
  ParticleSystem* ps = Emitter("Fx");
  ps->GetComponent<engine::ParticleSystemRenderer>()->sprite = sprite;
  Frames(1);
  const engine::PixelImage before = Shot();
  EmitAt(*ps, {0, 1, 0}, {0, 0, 1, 1});
  Frames(1);
  const engine::PixelImage shot = Shot();
  const glm::vec2 centre = ScreenOf({0, 1, 0});
  const float quarter = (ScreenOf({0.5f, 1, 0}).x - centre.x) * 0.5f;  // a quarter of the square's width
  EXPECT_THAT(PixelAt(shot, centre + glm::vec2(0, quarter)), ColorNear(glm::vec4(0, 0, 1, 1), 2));
  EXPECT_EQ(PixelAt(shot, centre - glm::vec2(0, quarter)), PixelAt(before, centre - glm::vec2(0, quarter)));
}

TEST_F(ParticleRenderTest, SizeOverLifetimeShrinksTheSquareOnScreen) {
  ParticleSystem* ps = Emitter("Fx");
  ps->startLifetime = 1.0f;
  ps->sizeOverLifetime = {1.0f, 0.0f};
  Frames(1);
  const engine::PixelImage before = Shot();
  EmitAt(*ps, {0, 1, 0}, {1, 0, 0, 1});
  const glm::vec3 edge(0.2f, 1, 0);  // inside the default spot's solid core at full size only
  Frames(1);
  EXPECT_THAT(PixelAt(Shot(), ScreenOf(edge)), ColorNear(glm::vec4(1, 0, 0, 1), 2));
  Frames(47);  // 0.8 s old: a fifth of its size left, 0.2 m across
  const engine::PixelImage late = Shot();
  EXPECT_EQ(PixelAt(late, ScreenOf(edge)), PixelAt(before, ScreenOf(edge)));
  EXPECT_THAT(PixelAt(late, ScreenOf({0, 1, 0})), ColorNear(glm::vec4(1, 0, 0, 1), 2));
}

}  // namespace
