/*
 * Gathers the shapes of this object and its children and hands them with the settings to
 * NavMesh::Bake, either from Start or whenever BuildNavMesh is called.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSourceShape.h"

namespace engine {

std::vector<NavMeshBuildSource> NavMeshSurface::CollectSources() const {
  std::vector<NavMeshBuildSource> sources;
  for (const NavMeshSourceShape* shape : gameObject().GetComponentsInChildren<NavMeshSourceShape>())
    sources.push_back(shape->ToBuildSource());
  return sources;
}

bool NavMeshSurface::BuildNavMesh() { return NavMesh::Bake(CollectSources(), settings); }

void NavMeshSurface::Start() {
  if (buildOnStart) BuildNavMesh();
}

}  // namespace engine
