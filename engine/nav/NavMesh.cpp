/*
 * Turns source geometry or the bytes of a baked file into the active Detour mesh and answers point
 * and path queries against it. Both ways in end in Activate, which wraps the tile in a mesh and a
 * query object and hands them to the nav layer under a new generation number. Queries fetch the
 * active mesh anew on each call, so a replaced or cleared mesh is noticed at once and its absence
 * is an ordinary result, not an error.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavAgentSystem.h"
#include "engine/nav/NavMeshBakedFile.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavQuery.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cstring>

namespace engine {

namespace {
// Goes up with each mesh that Activate installs, so baking the same sources again still gives a
// different number. Agents compare it to find out that their polygon references belong to an
// earlier mesh.
int nextGeneration = 1;
}

namespace {

// Makes Detour tile data (dtAlloc'd; taken over, freed on failure) the active mesh.
bool Activate(unsigned char* tile, int tileSize, const NavMeshBuildSettings& settings, std::string& error) {
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh) {
    dtFree(tile);
    error = "cannot allocate the Detour mesh";
    return false;
  }
  // With DT_TILE_FREE_DATA the mesh owns the tile only once init succeeds. This branch therefore
  // frees the tile by hand, while the later failure path leaves it to dtFreeNavMesh.
  if (const dtStatus status = mesh->init(tile, tileSize, DT_TILE_FREE_DATA); dtStatusFailed(status)) {
    dtFree(tile);
    if (dtStatusDetail(status, DT_OUT_OF_MEMORY)) {
      // Detour's destructor walks the tile array, which a failed allocation left unset (a
      // crash): the object's own block is all there is to give back.
      dtFree(mesh);
      error = "cannot allocate the Detour mesh";
    } else {
      dtFreeNavMesh(mesh);
      error = "Detour refuses the tile data";
    }
    return false;
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  // The query can be null here, which dtFreeNavMeshQuery accepts. It goes before the mesh because
  // it refers to it.
  if (!query || dtStatusFailed(query->init(mesh, nav::kQueryNodes))) {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    error = "cannot set up the path query";
    return false;
  }
  // The active mesh is replaced only after every step that can fail, so a failed activation leaves
  // it alone and uses up no generation number.
  nav::SetActiveMesh(std::make_unique<nav::NavMeshData>(mesh, query, settings, nextGeneration++));
  return true;
}

}  // namespace

bool NavMesh::Bake(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings) {
  nav::NavAgentSystem::Instance();  // so that Engine::Reset drops the mesh
  // The old mesh goes before the build starts, so a failed bake leaves none active; LoadBaked
  // instead keeps the old one until the new one is ready.
  nav::SetActiveMesh(nullptr);
  nav::BakeResult built = nav::BuildNavMesh(sources, settings);
  std::string error = built.error;
  // Without a tile, `error` keeps the builder's message; otherwise Activate sets it on failure.
  // Activate takes the tile over either way, so it must not be freed here.
  if (!built.tile || !Activate(built.tile, built.tileSize, settings, error)) {
    Log::Error("NavMesh bake failed: " + error);
    return false;
  }
  return true;
}

bool NavMesh::LoadBaked(const std::string& resourcePath, const std::vector<NavMeshBuildSource>& sources,
                        const NavMeshBuildSettings& settings, std::string& problem) {
  NavMeshBakedFile::RegisterLoader();
  const std::string name = "'" + resourcePath + NavMeshBakedFile::kExtension + "'";
  // Looking the file up before loading it lets the caller tell a missing file from an unreadable
  // one.
  if (Resources::Find<NavMeshBakedFile>(resourcePath).empty()) {
    problem = "the baked mesh " + name + " is missing";
    return false;
  }
  const std::shared_ptr<NavMeshBakedFile> file = Resources::Load<NavMeshBakedFile>(resourcePath);
  if (!file) {
    problem = "the baked mesh " + name + " cannot be read";
    return false;
  }
  std::string why;
  const std::span<const std::uint8_t> tile = nav::DecodeBakedFile(file->bytes, sources, settings, why);
  if (tile.empty()) {
    problem = "the baked mesh " + name + " " + why;
    return false;
  }
  nav::NavAgentSystem::Instance();  // so that Engine::Reset drops the mesh
  // The mesh will release its tile with dtFree, so the bytes have to sit in a block from dtAlloc
  // and cannot be lent from the loaded file.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
  if (!copy) {
    problem = "no memory for the baked mesh " + name;
    return false;
  }
  std::memcpy(copy, tile.data(), tile.size());
  if (!Activate(copy, static_cast<int>(tile.size()), settings, why)) {
    problem = "the baked mesh " + name + " cannot be loaded: " + why;
    return false;
  }
  return true;
}

std::vector<std::uint8_t> NavMesh::BakeToFile(const std::vector<NavMeshBuildSource>& sources,
                                              const NavMeshBuildSettings& settings, std::string& error) {
  // The tile is never activated here, so it stays this function's to free once it has been
  // encoded.
  nav::BakeResult built = nav::BuildNavMesh(sources, settings);
  if (!built.tile) {
    error = built.error;
    return {};
  }
  std::vector<std::uint8_t> file = nav::EncodeBakedFile(
      std::span<const std::uint8_t>(built.tile, static_cast<std::size_t>(built.tileSize)), sources, settings);
  dtFree(built.tile);
  return file;
}

bool NavMesh::Bake(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles,
                   const NavMeshBuildSettings& settings) {
  NavMeshBuildSource source;
  source.vertices = vertices;
  source.indices = triangles;
  return Bake({source}, settings);
}

void NavMesh::Clear() { nav::SetActiveMesh(nullptr); }

bool NavMesh::IsBaked() { return nav::ActiveMesh() != nullptr; }

NavMeshBuildSettings NavMesh::settings() {
  const nav::NavMeshData* data = nav::ActiveMesh();
  return data ? data->settings() : NavMeshBuildSettings{};
}

int NavMesh::polygonCount() {
  const nav::NavMeshData* data = nav::ActiveMesh();
  if (!data) return 0;
  const dtNavMesh& mesh = data->mesh();
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

bool NavMesh::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  // Resetting the hit first means a failed search returns the source position and nothing left
  // over from an earlier call.
  hit = NavMeshHit{};
  hit.position = sourcePosition;
  const nav::NavMeshData* data = nav::ActiveMesh();
  // Written as a negation so that a NaN distance is refused along with negative ones.
  if (!data || !(maxDistance >= 0.0f)) return false;
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  const nav::NearestPoly nearest =
      nav::FindNearestPoly(*data, sourcePosition, glm::vec3(maxDistance), filter);
  if (!nearest.ref) return false;
  // The search box is a cube; only points inside the sphere count.
  const float distance = glm::distance(nearest.point, sourcePosition);
  // With maxDistance 1, a point offset by (0.8, 0, 0.8) is within 1 on each axis but about 1.13
  // away, so it is refused.
  if (distance > maxDistance) return false;
  unsigned short flags = 0;
  data->mesh().getPolyFlags(nearest.ref, &flags);
  hit.position = nearest.point;
  hit.distance = distance;
  hit.mask = flags;
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(const glm::vec3& sourcePosition, const glm::vec3& targetPosition, int areaMask,
                            NavMeshPath& path) {
  path.ClearCorners();
  const nav::NavMeshData* data = nav::ActiveMesh();
  if (!data) return false;
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  // Only the start is snapped here; the target goes to PlanPath as given. The corners are then
  // laid out from the snapped start, not from sourcePosition.
  const nav::NearestPoly start = nav::FindNearestPoly(*data, sourcePosition, nav::kPointQueryExtents, filter);
  if (!start.ref) return false;
  nav::PlannedPath planned;
  if (!nav::PlanPath(*data, filter, start.ref, start.point, targetPosition, planned)) return false;
  path.corners = nav::StraightPath(*data, start.point, planned);
  path.status = planned.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

}  // namespace engine
