#pragma once
// Navigation areas. A polygon of area `a` carries the flag bit 1 << a, so an area mask is a set
// of areas (-1: all of them). Detour keeps flags in 16 bits, so areas are 0..15.
namespace engine {

namespace NavMeshAreas {
inline constexpr int Walkable = 0;
/// Geometry of this area is an obstacle: it cuts a hole instead of becoming walkable.
inline constexpr int NotWalkable = 1;
inline constexpr int Jump = 2;
inline constexpr int Count = 16;
inline constexpr int AllAreas = -1;
}  // namespace NavMeshAreas

}  // namespace engine
