// One frame of the desktop renderer, off screen: 200 lit primitives and a canvas of 300
// elements (images, fills and labels), against the same frame with no renderer attached.
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/GL.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using engine::GameObject;

// What the frame holds: both parts, or one of them alone to see where the time goes.
enum Contents { kBoth = 0, kShapesOnly = 1, kCanvasOnly = 2 };

void BuildScene(int contents) {
  engine::Engine::Reset();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 12, -18});
  cam->transform().SetEulerAngles({30, 0, 0});
  cam->AddComponent<engine::Camera>();

  const engine::PrimitiveType shapes[] = {engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere,
                                          engine::PrimitiveType::Capsule, engine::PrimitiveType::Cylinder};
  for (int i = 0; i < 200 && contents != kCanvasOnly; ++i) {
    GameObject* go = GameObject::Create("Shape" + std::to_string(i));
    go->transform().SetPosition({static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20) * 1.5f});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->shape = shapes[i % 4];
    r->size = {0.8f, 1.2f, 0.8f};
    r->materials[0].color = {0.2f + 0.003f * static_cast<float>(i), 0.5f, 0.8f, 1.0f};
  }

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::Canvas>();
  std::vector<std::uint8_t> pixels(32 * 32 * 4, 255);
  auto sprite = engine::Sprite::Create("white", 32, 32, pixels);
  for (int i = 0; i < 300 && contents != kShapesOnly; ++i) {
    GameObject* go = GameObject::Create("E" + std::to_string(i), &canvas->transform());
    auto& rt = engine::RequireRectTransform(*go);
    rt.SetSizeDelta({90, 60});
    rt.SetAnchoredPosition({static_cast<float>(i % 10) * 100.0f - 450.0f, static_cast<float>(i / 10) * 60.0f - 900.0f});
    if (i % 6 == 0) {
      auto* text = go->AddComponent<engine::Text>();
      text->text = "Slot " + std::to_string(i);
      text->fontSize = 28;
    } else {
      auto* image = go->AddComponent<engine::Image>();
      image->sprite = i % 2 ? sprite : nullptr;
      if (i % 3 == 0) {
        image->type = engine::Image::Type::Filled;
        image->fillMethod = i % 9 == 0 ? engine::Image::FillMethod::Radial360 : engine::Image::FillMethod::Horizontal;
        image->fillAmount = 0.6f;
      }
      image->color = {0.9f, 0.6f, 0.2f, 0.9f};
    }
  }
}

// Frames are measured on an OpenGL 3.3 core context and on an OpenGL ES 3.0 context (what a
// phone gives); the counters say what the frame drew and in how many draw calls.
class Offscreen {
 public:
  explicit Offscreen(bool gles) : gles(gles) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ok = window.Open({.headless = true, .width = 540, .height = 960, .gles = gles});
    if (ok) ok = engine::Renderer::Instance().Attach(window, error);
    if (!ok && error.empty()) error = window.error();
  }
  const bool gles;
  engine::Window window;
  bool ok = false;
  std::string error;
};

// The context of the kind asked for (the other kind is closed first); OpenGL 3.3 core by default.
Offscreen& Context(bool gles = false) {
  static std::unique_ptr<Offscreen> context;
  if (!context || context->gles != gles) {
    context.reset();
    context = std::make_unique<Offscreen>(gles);
  }
  return *context;
}

void BM_FrameRendered(benchmark::State& state) {
  Offscreen& ctx = Context(state.range(1) != 0);
  if (!ctx.ok) {
    state.SkipWithError(("no off-screen GL context: " + ctx.error).c_str());
    return;
  }
  BuildScene(static_cast<int>(state.range(0)));
  engine::Engine::Step(1.0f / 60.0f);  // uploads, text rasterisation
  glFinish();
  for (auto _ : state) {
    engine::Engine::Step(1.0f / 60.0f);
    glFinish();  // count the drawing, not only its submission
  }
  const auto stats = engine::Renderer::Instance().lastFrame();
  state.counters["shapes"] = stats.shapes;
  state.counters["ui_elements"] = stats.uiElements;
  state.counters["ui_batches"] = stats.uiBatches;
  state.counters["draw_calls"] = stats.drawCalls;
  engine::Engine::Reset();
}
BENCHMARK(BM_FrameRendered)
    // contents 0: 200 shapes + 300 canvas elements, 1: shapes only, 2: canvas only;
    // gles 0: OpenGL 3.3 core, 1: OpenGL ES 3.0
    ->ArgNames({"contents", "gles"})
    ->ArgsProduct({{kBoth, kShapesOnly, kCanvasOnly}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_FrameWithoutRenderer(benchmark::State& state) {
  Offscreen& ctx = Context(false);
  if (ctx.ok) engine::Renderer::Instance().Detach();
  BuildScene(kBoth);
  for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
  engine::Engine::Reset();
  if (ctx.ok) ctx.ok = engine::Renderer::Instance().Attach(ctx.window, ctx.error);
}
BENCHMARK(BM_FrameWithoutRenderer)->Unit(benchmark::kMillisecond);

// The scene effects: the 200 primitives on a ground, casting blob shadows on it, with 500
// particles in the air. What the frame holds besides the camera, the shapes and the ground:
// kCanvas adds the 300-element canvas: the whole frame a phone draws.
enum Effects { kShadows = 1, kParticles = 2, kCanvas = 4 };

void BuildEffectsScene(int effects) {
  BuildScene((effects & kCanvas) ? kBoth : kShapesOnly);
  GameObject* ground = GameObject::Create("Ground");
  auto* plane = ground->AddComponent<engine::MeshRenderer>();
  plane->shape = engine::PrimitiveType::Plane;
  plane->size = {40, 1, 40};
  for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>())
    if (r != plane) r->castShadows = (effects & kShadows) != 0;
  if (!(effects & kParticles)) return;
  // Five looping emitters of 100 live particles each (rate x lifetime), two of them additive.
  for (int i = 0; i < 5; ++i) {
    GameObject* go = GameObject::Create("Fx" + std::to_string(i));
    go->transform().SetPosition({static_cast<float>(i) * 4.0f - 8.0f, 0.5f, 6.0f});
    go->transform().SetEulerAngles({-90, 0, 0});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->rateOverTime = 100.0f;
    ps->startLifetime = 1.0f;
    ps->startSpeed = 2.0f;
    ps->startSize = 0.4f;
    ps->maxParticles = 100;
    ps->colorOverLifetime = {{1, 1, 1, 1}, {1, 0.5f, 0.2f, 0}};
    ps->sizeOverLifetime = {1.0f, 0.3f};
    ps->Emit(100);
    go->AddComponent<engine::ParticleSystemRenderer>()->blendMode =
        i % 2 ? engine::ParticleBlend::Additive : engine::ParticleBlend::Alpha;
  }
}

void BM_FrameWithEffects(benchmark::State& state) {
  Offscreen& ctx = Context(state.range(1) != 0);
  if (!ctx.ok) {
    state.SkipWithError(("no off-screen GL context: " + ctx.error).c_str());
    return;
  }
  BuildEffectsScene(static_cast<int>(state.range(0)));
  engine::Engine::Step(1.0f / 60.0f);
  glFinish();
  for (auto _ : state) {
    engine::Engine::Step(1.0f / 60.0f);
    glFinish();
  }
  const auto stats = engine::Renderer::Instance().lastFrame();
  state.counters["shapes"] = stats.shapes;
  state.counters["shadows"] = stats.shadows;
  state.counters["particles"] = stats.particles;
  state.counters["particle_draw_calls"] = stats.particleDrawCalls;
  state.counters["draw_calls"] = stats.drawCalls;
  engine::Engine::Reset();
}
BENCHMARK(BM_FrameWithEffects)
    // effects 0: 200 shapes and a ground, 1: with shadows, 2: with 500 particles, 3: both,
    // 7: both and the 300-element canvas; gles 0: OpenGL 3.3 core, 1: OpenGL ES 3.0
    ->ArgNames({"effects", "gles"})
    ->ArgsProduct({{0, kShadows, kParticles, kShadows | kParticles, kShadows | kParticles | kCanvas}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The blob placement alone (no GL): every caster searches every receiver below it.
void BM_PlaceShadowBlobs(benchmark::State& state) {
  BuildEffectsScene(kShadows);
  std::size_t blobs = 0;
  for (auto _ : state) {
    const auto placed = engine::CollectShadowBlobs();
    blobs = placed.size();
    benchmark::DoNotOptimize(placed.data());
  }
  state.counters["blobs"] = static_cast<double>(blobs);
  engine::Engine::Reset();
}
BENCHMARK(BM_PlaceShadowBlobs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
