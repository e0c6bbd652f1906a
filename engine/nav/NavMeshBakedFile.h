#pragma once
// A navigation mesh baked ahead of time and stored beside its map, "<map>.navmesh", so that a
// level starts without running Recast. The file is a header of ours, the inputs it was baked
// from, then Detour's own data of the mesh's one tile (what dtCreateNavMeshData makes, with
// Detour's magic and version in its own header). Numbers are little-endian:
//
//   "ANAV", kFormatVersion (u32), kBakeRecipeVersion (u32), DT_NAVMESH_VERSION (u32)
//   the settings: agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight,
//     minRegionArea (f32 each)
//   the sources (u32 count), each: area (i32), its vertices in world space (u32 count, then
//     x, y, z as f32), its indices (u32 count, then i32 each)
//   the tile: its size (u32), its FNV-1a checksum (u64), its bytes
//
// The inputs are kept rather than a digest of them so that a check compares geometry, not
// bits: a world position computed on another CPU may differ in its last bit (fused
// multiply-add), which must not make a good mesh stale. A file whose inputs differ from the
// map being loaded (a vertex by more than kTolerance, anything else at all) is stale: the
// map's geometry, its agent settings or the bake recipe changed since it was baked. A file
// that fails any other check is corrupt. NavMeshSurface bakes at load, with a warning, in
// both cases. The navmesh-bake tool writes the maps' files:
//   cmake --build build --target navmeshes
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The bytes of a ".navmesh" file, as Resources loads them.
struct NavMeshBakedFile {
  static constexpr std::uint32_t kFormatVersion = 1;
  /// World units a vertex may move and the mesh still count as baked from it.
  static constexpr float kTolerance = 1e-3f;
  /// The extension Resources finds a baked mesh by.
  static constexpr const char* kExtension = ".navmesh";

  std::vector<std::uint8_t> bytes;

  /// Registers the ".navmesh" loader with Resources (once; NavMeshSurface does it).
  static void RegisterLoader();
};

namespace nav {

/// The file holding Detour tile data `tile`, baked from `sources` with `settings`.
std::vector<std::uint8_t> EncodeBakedFile(std::span<const std::uint8_t> tile,
                                          const std::vector<NavMeshBuildSource>& sources,
                                          const NavMeshBuildSettings& settings);

/// The tile data of `file` when it was baked from `sources` with `settings` (within
/// kTolerance) and passes every check (its header, the checksum, Detour's magic and version,
/// the sizes Detour's header names); otherwise empty, with `problem` saying what failed.
std::span<const std::uint8_t> DecodeBakedFile(std::span<const std::uint8_t> file,
                                              const std::vector<NavMeshBuildSource>& sources,
                                              const NavMeshBuildSettings& settings, std::string& problem);

}  // namespace nav
}  // namespace engine
