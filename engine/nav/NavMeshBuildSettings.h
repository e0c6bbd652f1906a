#pragma once
// The agent a navigation mesh is baked for, and the voxel sizes the bake works at. The defaults
// describe the familiar engine's default humanoid: radius 0.5, height 2, step 0.4, slope 45°.
namespace engine {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  /// The highest step the agent walks up (world units).
  float agentClimb = 0.4f;
  /// The steepest walkable slope (degrees).
  float agentSlope = 45.0f;

  /// Voxel width and height; 0 derives them from the agent (radius / 3, then half of that).
  float cellSize = 0.0f;
  float cellHeight = 0.0f;
  /// Islands smaller than this many square world units are dropped.
  float minRegionArea = 2.0f;

  float ResolvedCellSize() const { return cellSize > 0.0f ? cellSize : agentRadius / 3.0f; }
  float ResolvedCellHeight() const { return cellHeight > 0.0f ? cellHeight : ResolvedCellSize() * 0.5f; }
};

}  // namespace engine
