#pragma once
// NavMeshSurface: bakes the navigation mesh of a map from the NavMeshSourceShape components of
// its object and its active descendants, with the agent settings it carries. With buildOnStart
// it bakes when the scene starts (every object of the file exists and stands in place by then);
// BuildNavMesh() bakes again, e.g. after the map changed.
#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"

#include <vector>

namespace engine {

class NavMeshSurface : public Behaviour {
 public:
  NavMeshBuildSettings settings;
  bool buildOnStart = true;

  /// Collects the sources and bakes them into the active mesh; false (one log line) on failure.
  bool BuildNavMesh();
  std::vector<NavMeshBuildSource> CollectSources() const;

  void Start() override;
};

}  // namespace engine
