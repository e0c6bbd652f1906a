// navmesh-bake [--check] ASSETS
//   For every map template ASSETS/templates/maps/*.json whose NavMeshSurface names a
//   bakedMesh: builds the map as the game does (at the origin, as under the scene's map
//   node), bakes its navigation mesh with the surface's settings and writes it to
//   ASSETS/<bakedMesh>.navmesh (NavMeshBakedFile.h), replacing the file whole. One line per
//   map on standard output. With --check nothing is written: each map whose baked mesh is
//   missing, stale or corrupt gets a line on standard error, and the status is 1 if any is.
//   A bake that fails is a line on standard error and status 1.
#include "app/game/GameSetup.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakedFile.h"
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMapsFolder = "templates/maps";

// Returns false when the map's mesh could not be baked, or (check) is not current.
bool BakeMap(const std::string& resource, bool check) {
  const std::shared_ptr<engine::Template> map = engine::Resources::Load<engine::Template>(resource);
  if (!map) {
    std::fprintf(stderr, "navmesh-bake: %s: cannot load the map template\n", resource.c_str());
    return false;
  }
  engine::GameObject* copy = engine::Instantiate(*map);
  const engine::NavMeshSurface* surface = copy ? copy->GetComponent<engine::NavMeshSurface>() : nullptr;
  if (!surface || surface->bakedMesh.empty()) {
    std::printf("%s: no baked mesh named, skipped\n", resource.c_str());
    return true;
  }
  const std::vector<engine::NavMeshBuildSource> sources = surface->CollectSources();
  const std::string target = surface->bakedMesh + engine::NavMeshBakedFile::kExtension;
  if (check) {
    std::string problem;
    if (engine::NavMesh::LoadBaked(surface->bakedMesh, sources, surface->settings, problem)) {
      std::printf("%s: %s is current\n", resource.c_str(), target.c_str());
      return true;
    }
    std::fprintf(stderr, "navmesh-bake: %s: %s (cmake --build build --target navmeshes)\n", resource.c_str(),
                 problem.c_str());
    return false;
  }
  std::string error;
  const std::vector<std::uint8_t> file = engine::NavMesh::BakeToFile(sources, surface->settings, error);
  if (file.empty()) {
    std::fprintf(stderr, "navmesh-bake: %s: the bake failed: %s\n", resource.c_str(), error.c_str());
    return false;
  }
  try {
    engine::WriteFileAtomically(engine::Application::dataPath() / target,
                                std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  } catch (const engine::AtomicFileError& e) {
    std::fprintf(stderr, "navmesh-bake: %s\n", e.what());
    return false;
  }
  std::printf("%s: wrote %s (%zu bytes)\n", resource.c_str(), target.c_str(), file.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const bool check = !args.empty() && args.front() == "--check";
  if (check) args.erase(args.begin());
  if (args.size() != 1 || args.front().starts_with("-")) {
    std::fprintf(stderr, "usage: navmesh-bake [--check] ASSETS\n");
    return 2;
  }
  const fs::path assets(args.front());
  engine::Application::SetDataPath(assets);
  engine::Engine::Reset();
  engine::Log::SetEnabled(false);  // the maps' components may log as they wake
  RegisterGameComponents();

  std::vector<std::string> maps;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(assets / kMapsFolder, error))
    if (entry.path().extension() == ".json") maps.push_back(std::string(kMapsFolder) + "/" + entry.path().stem().string());
  if (error || maps.empty()) {
    std::fprintf(stderr, "navmesh-bake: no map templates in %s\n", (assets / kMapsFolder).string().c_str());
    return 1;
  }
  std::sort(maps.begin(), maps.end());
  bool ok = true;
  for (const std::string& map : maps) {
    ok = BakeMap(map, check) && ok;
    engine::SceneManager::GetActiveScene().Clear();
  }
  return ok ? 0 : 1;
}
