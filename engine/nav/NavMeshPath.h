#pragma once
// A planned path as a polyline of corners: the start position, every turn, and the end.
#include <glm/glm.hpp>

#include <vector>

namespace engine {

enum class NavMeshPathStatus {
  PathComplete,  // the end is the requested point
  PathPartial,   // the requested point cannot be reached; the path ends as near to it as possible
  PathInvalid,   // no path
};

struct NavMeshPath {
  std::vector<glm::vec3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

}  // namespace engine
