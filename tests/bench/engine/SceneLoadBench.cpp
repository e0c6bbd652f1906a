// Loading a scene file of N root objects (each with a position and one component) into the
// active scene and unloading it again, and loading one chain of children nested to the
// documented limit. Both should grow linearly with the number of objects.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Marker : engine::Behaviour {
  float speed = 0;
};

std::filesystem::path WriteScene(const std::string& name, const std::string& text) {
  const auto file = std::filesystem::temp_directory_path() / ("arena-scene-bench-" + std::to_string(getpid()) + "-" + name);
  std::ofstream(file) << text;
  return file;
}

std::string FlatScene(int roots) {
  std::string text = "{\"objects\": [";
  for (int i = 0; i < roots; ++i) {
    if (i) text += ',';
    text += "{\"name\": \"Object" + std::to_string(i) + "\", \"position\": [1, 2, 3], \"components\": [{\"type\": \"BenchMarker\", \"speed\": 2}]}";
  }
  return text + "]}";
}

std::string DeepScene(int depth) {
  std::string text = "{\"objects\": [";
  for (int i = 0; i < depth; ++i) text += "{\"name\": \"Level\", \"children\": [";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

void Load(benchmark::State& state, const std::filesystem::path& file) {
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Reset();
    engine::ComponentRegistry::Register<Marker>("BenchMarker", [](Marker& m, const engine::FieldReader& f) { f.Get("speed", m.speed); });
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    state.ResumeTiming();
    engine::LoadSceneFile(scene, file);
    benchmark::DoNotOptimize(scene.rootCount());
    scene.Clear();
  }
  std::filesystem::remove(file);
}

void BM_LoadFlatScene(benchmark::State& state) {
  const int roots = static_cast<int>(state.range(0));
  Load(state, WriteScene("flat", FlatScene(roots)));
  state.SetComplexityN(roots);
  state.SetItemsProcessed(state.iterations() * roots);
}
BENCHMARK(BM_LoadFlatScene)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadDeepScene(benchmark::State& state) {
  Load(state, WriteScene("deep", DeepScene(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_LoadDeepScene)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
