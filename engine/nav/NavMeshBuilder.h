#pragma once
// The Recast bake: rasterise the sources into voxels, keep what an agent can stand on, carve
// the obstacles and the agent's radius out of it, and turn the rest into Detour polygons.
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"

#include <string>
#include <vector>

namespace engine::nav {

/// Changes whenever the bake below turns the same sources into other polygons (its voxel
/// rules, region or detail parameters), so that meshes baked ahead of time by an earlier
/// recipe read as stale.
inline constexpr int kBakeRecipeVersion = 1;

struct BakeResult {
  /// Detour's data of the mesh's one tile (dtCreateNavMeshData), allocated with dtAlloc and
  /// owned by the caller: dtFree it, or hand it to dtNavMesh::init with DT_TILE_FREE_DATA.
  /// nullptr on failure.
  unsigned char* tile = nullptr;
  int tileSize = 0;
  std::string error;  // why the bake failed
  int polygonCount = 0;
};

BakeResult BuildNavMesh(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings);

}  // namespace engine::nav
