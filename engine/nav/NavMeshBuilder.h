#pragma once
// The Recast bake: rasterise the sources into voxels, keep what an agent can stand on, carve
// the obstacles and the agent's radius out of it, and turn the rest into Detour polygons.
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"

#include <string>
#include <vector>

class dtNavMesh;

namespace engine::nav {

struct BakeResult {
  dtNavMesh* mesh = nullptr;  // owned by the caller (dtFreeNavMesh); nullptr on failure
  std::string error;          // why the bake failed
  int polygonCount = 0;
};

BakeResult BuildNavMesh(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings);

}  // namespace engine::nav
