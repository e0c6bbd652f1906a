#pragma once
// Revision counters of the scenes: each moves forward whenever something of its kind changes,
// anywhere. A cache of derived data (a canvas's raycast list, a layout rectangle) keeps the
// counters it was built at and is stale once one has moved, so it notices every change
// without each writer having to know the caches. Main thread only, like the scenes.
//
//   hierarchy  objects made, freed, marked for destruction, (de)activated, reparented or
//              reordered; components added, freed, marked, enabled or disabled
//   poses      any Transform's local position, rotation or scale
//   layout     any layout field of a canvas element (anchors, pivot, size)
#include <cstdint>

namespace engine::revision {

inline std::uint64_t hierarchy = 1;
inline std::uint64_t poses = 1;
inline std::uint64_t layout = 1;

inline void HierarchyChanged() { ++hierarchy; }
inline void PoseChanged() { ++poses; }
inline void LayoutChanged() { ++layout; }

}  // namespace engine::revision
