// One frame of the engine's own work: 1,000 objects with three components each (a Transform
// and two behaviours that touch their transform every frame and fixed step), plus 500 running
// tweens on half of them.
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : engine::Behaviour {
  void Update() override {
    transform().Rotate({0.0f, 90.0f * engine::Time::deltaTime(), 0.0f});
  }
};

struct Drifter : engine::Behaviour {
  float phase = 0;
  void FixedUpdate() override { phase += engine::Time::deltaTime(); }
  void LateUpdate() override {
    glm::vec3 p = transform().localPosition();
    p.y = 0.01f * phase;
    transform().SetLocalPosition(p);
  }
};

void BuildWorld(int objects, int tweens) {
  engine::Engine::Reset();
  engine::GameObject* root = engine::GameObject::Create("World");
  for (int i = 0; i < objects; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Object", i % 10 == 0 ? nullptr : &root->transform());
    go->transform().SetLocalPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
    go->AddComponent<Spinner>();
    go->AddComponent<Drifter>();
    if (i < tweens) {
      // Endless, so every frame has the full count; a mix of the common kinds.
      if (i % 3 == 0) engine::DOScale(go->transform(), 1.5f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
      else if (i % 3 == 1) engine::DOLocalMove(go->transform(), {0, 2, 0}, 0.7f).SetLoops(-1, engine::LoopType::Yoyo);
      else engine::DOLocalRotate(go->transform(), {0, 180, 0}, 1.3f).SetLoops(-1, engine::LoopType::Restart);
    }
  }
}

void BM_Frame(benchmark::State& state) {
  const int tweens = static_cast<int>(state.range(0));
  BuildWorld(1000, tweens);
  engine::Engine::Step(1.0f / 60.0f);
  for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
  engine::Engine::Reset();
}
BENCHMARK(BM_Frame)->ArgName("tweens")->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

// Game code asks for the main camera many times a frame, in a scene of 3,000 components.
void BM_CameraMain(benchmark::State& state) {
  BuildWorld(1000, 0);
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->AddComponent<engine::Camera>();
  for (auto _ : state) benchmark::DoNotOptimize(engine::Camera::main());
  engine::Engine::Reset();
}
BENCHMARK(BM_CameraMain)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
