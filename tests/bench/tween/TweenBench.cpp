// One frame of tween work: 500 tweens running at once, endlessly looping so that every
// iteration measures the same steady state. Reported per frame.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kTweens = 500;
constexpr float kFrame = 1.0f / 60.0f;

std::vector<engine::Transform*> BuildObjects(int count) {
  engine::TweenManager::Instance();
  engine::Engine::Reset();
  engine::Random::InitState(1);
  std::vector<engine::Transform*> transforms;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Tweened");
    go->transform().SetPosition({static_cast<float>(i % 25), 0.0f, static_cast<float>(i / 25)});
    transforms.push_back(&go->transform());
  }
  return transforms;
}

void RunFrames(benchmark::State& state) {
  engine::Engine::Step(kFrame);  // startup of every tween happens outside the timing
  for (auto _ : state) engine::Engine::Step(kFrame);
  state.counters["tweens"] = engine::DOTween::TotalActiveTweens();
  engine::Engine::Reset();
}

void BM_Frame500Moves(benchmark::State& state) {
  for (engine::Transform* t : BuildObjects(kTweens))
    engine::DOMove(*t, t->position() + glm::vec3(0.0f, 2.0f, 0.0f), 1.3f).SetLoops(-1, engine::LoopType::Yoyo);
  RunFrames(state);
}
BENCHMARK(BM_Frame500Moves)->Unit(benchmark::kMicrosecond);

// The kinds the game uses, 100 of each: moves, turns, endless scale shakes, jumps and
// float tweens through a getter and a setter.
void BM_Frame500MixedTweens(benchmark::State& state) {
  static std::vector<float> values(100, 0.0f);
  const auto transforms = BuildObjects(400);
  for (int i = 0; i < 100; ++i) {
    engine::DOMove(*transforms[i], {0.0f, 3.0f, 0.0f}, 1.1f).SetLoops(-1, engine::LoopType::Yoyo);
    engine::DORotate(*transforms[100 + i], {0.0f, 170.0f, 0.0f}, 0.9f).SetLoops(-1, engine::LoopType::Yoyo);
    engine::DOShakeScale(*transforms[200 + i], 0.1f, 0.15f, 10, 90.0f, true).SetLoops(-1);
    engine::DOJump(*transforms[300 + i], {1.0f, 0.0f, 1.0f}, 2.0f, 1, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
    float* v = &values[i];
    engine::DOTween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.2f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  RunFrames(state);
}
BENCHMARK(BM_Frame500MixedTweens)->Unit(benchmark::kMicrosecond);

// The same frame without tweens, to tell the loop's own cost from the tweens'.
void BM_Frame500ObjectsNoTweens(benchmark::State& state) {
  BuildObjects(kTweens);
  RunFrames(state);
}
BENCHMARK(BM_Frame500ObjectsNoTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
