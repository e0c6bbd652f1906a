#pragma once
// NavMeshSurface: the navigation mesh of a map, from the NavMeshSourceShape components of its
// object and its active descendants, with the agent settings it carries. With buildOnStart it
// makes the mesh when the scene starts (every object of the file exists and stands in place
// by then): from the file baked ahead of time at `bakedMesh` when there is one that matches
// the map (NavMeshBakedFile.h), otherwise by baking it now, after one warning line when a
// baked file was expected. BuildNavMesh() does the same again, e.g. after the map changed.
#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"

#include <string>
#include <vector>

namespace engine {

class NavMeshSurface : public Behaviour {
 public:
  NavMeshBuildSettings settings;
  bool buildOnStart = true;
  /// Resource path of the mesh baked ahead of time ("templates/maps/Meadow" finds
  /// templates/maps/Meadow.navmesh); empty: always bake at load.
  std::string bakedMesh;

  /// Makes the active mesh as described above; false (one log line) when the bake fails.
  bool BuildNavMesh();
  std::vector<NavMeshBuildSource> CollectSources() const;

  void Start() override;
};

}  // namespace engine
