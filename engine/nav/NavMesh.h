#pragma once
// The navigation mesh of the loaded map. A map loads the mesh baked beside it ahead of time
// (or, when that is missing or stale, bakes it from its walkable ground and its obstacles)
// when it loads; agents and game code then query it. One mesh is active at a time;
// a new bake replaces it and Engine::Reset drops it.
#include "engine/nav/NavMeshAreas.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class NavMesh {
 public:
  static constexpr int AllAreas = NavMeshAreas::AllAreas;

  /// Bakes a new mesh from the sources and makes it the active one. On failure (no walkable
  /// face, bad indices, nothing left after carving the agent radius) logs one error line,
  /// leaves no mesh active and returns false.
  static bool Bake(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings = {});
  /// Makes the mesh of a baked file (NavMeshBakedFile.h) the active one, when it was baked
  /// from `sources` with `settings`. False, with `problem` saying why (missing, stale,
  /// corrupt), when it cannot serve; the active mesh is then left as it was.
  static bool LoadBaked(const std::string& resourcePath, const std::vector<NavMeshBuildSource>& sources,
                        const NavMeshBuildSettings& settings, std::string& problem);
  /// Bakes the sources into the bytes of a baked file, without touching the active mesh;
  /// empty (and `error` set) when the bake fails.
  static std::vector<std::uint8_t> BakeToFile(const std::vector<NavMeshBuildSource>& sources,
                                              const NavMeshBuildSettings& settings, std::string& error);
  /// Bakes one walkable triangle soup (three indices per triangle).
  static bool Bake(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles,
                   const NavMeshBuildSettings& settings = {});
  /// Drops the active mesh; agents lose their paths.
  static void Clear();
  static bool IsBaked();
  /// The settings of the active mesh (the defaults when none is baked).
  static NavMeshBuildSettings settings();
  /// Polygons in the active mesh (0 when none).
  static int polygonCount();

  /// The nearest point of the mesh within `maxDistance` of `sourcePosition`, restricted to the
  /// areas of `areaMask`. True when one was found; `hit` says where and how far.
  static bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);

  /// Plans a path between two points near the mesh. True when a path (possibly partial) exists.
  static bool CalculatePath(const glm::vec3& sourcePosition, const glm::vec3& targetPosition, int areaMask,
                            NavMeshPath& path);
};

}  // namespace engine
