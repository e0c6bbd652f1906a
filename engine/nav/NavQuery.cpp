/*
 * Plans in two stages: PlanPath finds the chain of polygons from start to target, and StraightPath
 * pulls a polyline of corners through it. Both use the query object held by NavMeshData, and
 * PlannedPath carries the result from one to the other.
 */
#include "engine/nav/NavQuery.h"

namespace engine::nav {

bool PlanPath(const NavMeshData& data, const dtQueryFilter& filter, dtPolyRef startRef, const glm::vec3& startPos,
              const glm::vec3& target, PlannedPath& out) {
  out.count = 0;
  out.partial = false;
  const NearestPoly end = FindNearestPoly(data, target, kPointQueryExtents, filter);
  if (!end.ref) return false;
  const dtStatus status = data.query().findPath(startRef, end.ref, &startPos.x, &end.point.x, &filter,
                                                out.polys.data(), &out.count, kMaxPathPolys);
  if (dtStatusFailed(status) || out.count == 0) return false;
  out.end = end.point;
  if (out.polys[static_cast<std::size_t>(out.count - 1)] != end.ref) {
    // The target is on another island (or beyond the polygon budget): end as near as we can.
    out.partial = true;
    // The last polygon is the nearest the search got, so the path ends at the point on it closest
    // to the target.
    float closest[3];
    if (dtStatusSucceed(data.query().closestPointOnPoly(out.polys[static_cast<std::size_t>(out.count - 1)],
                                                        &target.x, closest, nullptr)))
      out.end = glm::vec3(closest[0], closest[1], closest[2]);
  }
  return true;
}

std::vector<glm::vec3> StraightPath(const NavMeshData& data, const glm::vec3& startPos, const PlannedPath& path) {
  // Room for three floats per corner; the same limit is passed to Detour as the corner maximum, so
  // it cannot write past the buffer.
  std::vector<float> points(static_cast<std::size_t>(kMaxPathPolys) * 3);
  int count = 0;
  data.query().findStraightPath(&startPos.x, &path.end.x, path.polys.data(), path.count, points.data(), nullptr,
                                nullptr, &count, kMaxPathPolys);
  std::vector<glm::vec3> corners;
  corners.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    corners.emplace_back(points[static_cast<std::size_t>(i) * 3], points[static_cast<std::size_t>(i) * 3 + 1],
                         points[static_cast<std::size_t>(i) * 3 + 2]);
  return corners;
}

}  // namespace engine::nav
