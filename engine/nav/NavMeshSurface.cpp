/*
 * Gathers the shapes in the object's hierarchy and offers them first to the loader of the
 * pre-baked mesh and, when that declines, to a fresh bake.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSourceShape.h"

namespace engine {

std::vector<NavMeshBuildSource> NavMeshSurface::CollectSources() const {
  std::vector<NavMeshBuildSource> sources;
  for (const NavMeshSourceShape* shape : gameObject().GetComponentsInChildren<NavMeshSourceShape>())
    sources.push_back(shape->ToBuildSource());
  return sources;
}

bool NavMeshSurface::BuildNavMesh() {
  // Collected once per call, so the loader and the fallback bake work from the same list.
  const std::vector<NavMeshBuildSource> sources = CollectSources();
  if (!bakedMesh.empty()) {
    std::string problem;
    if (NavMesh::LoadBaked(bakedMesh, sources, settings, problem)) return true;
    Log::Warning("NavMesh: " + problem + "; baking it at load (cmake --build build --target navmeshes bakes it ahead)");
  }
  return NavMesh::Bake(sources, settings);
}

void NavMeshSurface::Start() {
  if (buildOnStart) BuildNavMesh();
}

}  // namespace engine
