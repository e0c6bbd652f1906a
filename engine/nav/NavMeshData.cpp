#include "engine/nav/NavMeshData.h"

#include "engine/nav/NavAgentSystem.h"

namespace engine::nav {

NavMeshData::NavMeshData(dtNavMesh* mesh, dtNavMeshQuery* query, const NavMeshBuildSettings& settings,
                         int generation)
    : mesh_(mesh), query_(query), settings_(settings), generation_(generation) {}

NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

// The navigation system of the engine instance holds the mesh; without one there is none.
NavMeshData* ActiveMesh() { return NavAgentSystem::ActiveMeshOfInstance(); }
void SetActiveMesh(std::unique_ptr<NavMeshData> data) { NavAgentSystem::Instance().SetActiveMesh(std::move(data)); }

dtQueryFilter MakeFilter(int areaMask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
  return filter;
}

NearestPoly FindNearestPoly(const NavMeshData& data, const glm::vec3& p, const glm::vec3& halfExtents,
                            const dtQueryFilter& filter) {
  NearestPoly out;
  float nearest[3] = {p.x, p.y, p.z};
  // Detour answers "success" with ref 0 when nothing is in the box, and leaves the point alone.
  if (dtStatusFailed(data.query().findNearestPoly(&p.x, &halfExtents.x, &filter, &out.ref, nearest))) out.ref = 0;
  if (!out.ref) return out;
  out.point = glm::vec3(nearest[0], nearest[1], nearest[2]);
  // Detour clamps the search box into the tile's bounds and measures polygons it overlaps, so
  // it can answer with a point well outside the box asked for (below the floor, across a hole).
  const glm::vec3 offset = glm::abs(out.point - p);
  constexpr float kSlack = 1e-3f;
  if (offset.x > halfExtents.x + kSlack || offset.y > halfExtents.y + kSlack || offset.z > halfExtents.z + kSlack)
    out.ref = 0;
  return out;
}

}  // namespace engine::nav
