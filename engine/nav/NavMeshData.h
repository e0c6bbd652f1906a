#pragma once
// A baked navigation mesh: the Detour mesh and the one query object that every agent and every
// NavMesh call on the main thread shares. Internal to engine/nav.
#include "engine/nav/NavMeshBuildSettings.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>

#include <memory>

namespace engine::nav {

class NavMeshData {
 public:
  NavMeshData(dtNavMesh* mesh, dtNavMeshQuery* query, const NavMeshBuildSettings& settings, int generation);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  dtNavMesh& mesh() const { return *mesh_; }
  dtNavMeshQuery& query() const { return *query_; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  /// Changes with every bake, so agents notice that their polygon references went stale.
  int generation() const { return generation_; }

 private:
  dtNavMesh* mesh_;
  dtNavMeshQuery* query_;
  NavMeshBuildSettings settings_;
  int generation_;
};

/// The mesh the last successful bake produced, or nullptr.
NavMeshData* ActiveMesh();
void SetActiveMesh(std::unique_ptr<NavMeshData> data);

/// A filter that accepts the polygons whose area is in `areaMask`.
dtQueryFilter MakeFilter(int areaMask);

/// The nearest polygon within the box of `halfExtents` around `p`; ref 0 when none.
struct NearestPoly {
  dtPolyRef ref = 0;
  glm::vec3 point{0.0f};
};
NearestPoly FindNearestPoly(const NavMeshData& data, const glm::vec3& p, const glm::vec3& halfExtents,
                            const dtQueryFilter& filter);

}  // namespace engine::nav
