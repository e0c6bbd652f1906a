/*
 * Keeps one active navigation mesh and answers questions about it. A bake runs the sources through
 * the builder, pairs the resulting Detour mesh with a query object and puts both in the shared
 * active slot under a fresh generation number, which agents compare to notice that their polygons
 * are gone. The queries read that slot on every call and return false, zero or defaults when it is
 * empty, so they may be called before any bake.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/nav/NavAgentSystem.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavQuery.h"

#include <DetourCommon.h>

namespace engine {

namespace {
// Starts at 1 because agents start with generation 0, which must not match a real mesh. The first
// successful bake gets 1, the next 2; a failed one uses no number.
int nextGeneration = 1;
}

bool NavMesh::Bake(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings) {
  nav::NavAgentSystem::Instance();  // so that Engine::Reset drops the mesh
  // Dropped before building, so both failure returns below leave no mesh active.
  nav::SetActiveMesh(nullptr);
  nav::BakeResult built = nav::BuildNavMesh(sources, settings);
  if (!built.mesh) {
    Log::Error("NavMesh bake failed: " + built.error);
    return false;
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(built.mesh, nav::kQueryNodes))) {
    // Mesh and query belong to this function until NavMeshData takes them, so a failure here must
    // free both. Detour accepts a null query.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(built.mesh);
    Log::Error("NavMesh bake failed: cannot set up the path query");
    return false;
  }
  nav::SetActiveMesh(std::make_unique<nav::NavMeshData>(built.mesh, query, settings, nextGeneration++));
  return true;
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
  // getMaxTiles counts slots, not loaded tiles; an empty slot has no header.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

bool NavMesh::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  hit.position = sourcePosition;
  const nav::NavMeshData* data = nav::ActiveMesh();
  // Written as a negation so that NaN is rejected along with negative distances.
  if (!data || !(maxDistance >= 0.0f)) return false;
  const dtQueryFilter filter = nav::MakeFilter(areaMask);
  const nav::NearestPoly nearest =
      nav::FindNearestPoly(*data, sourcePosition, glm::vec3(maxDistance), filter);
  if (!nearest.ref) return false;
  // The search box is a cube; only points inside the sphere count.
  const float distance = glm::distance(nearest.point, sourcePosition);
  // With maxDistance 1, a point offset by (0.8, 0, 0.8) fits the cube but is about 1.13 away, so
  // it is refused.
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
  const nav::NearestPoly start = nav::FindNearestPoly(*data, sourcePosition, nav::kPointQueryExtents, filter);
  if (!start.ref) return false;
  nav::PlannedPath planned;
  if (!nav::PlanPath(*data, filter, start.ref, start.point, targetPosition, planned)) return false;
  path.corners = nav::StraightPath(*data, start.point, planned);
  path.status = planned.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

}  // namespace engine
