#pragma once
// The points of a shake, computed the way the familiar tweening library does it:
//
//   n = max(2, int(vibrato * duration)) segments. Segment i lasts (i+1)/n of the duration
//   with fadeOut, 1/n without, all rescaled so that they sum to the duration (later
//   segments are longer when fading out). The magnitude starts at the strength (the
//   vector form: the strength's length) and, with fadeOut, drops by magnitude/n after
//   each point. Each point turns the previous direction by -180 +- randomness degrees in
//   the XY plane and, unless ignoreZAxis, by +-randomness about the up axis. The vector
//   form clamps each axis to the strength and rescales to the magnitude. The last point is
//   zero, so a shake ends where it began.
//
// Points are offsets from the start value; random numbers come from engine::Random.
#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct ShakePath {
  std::vector<glm::vec3> points;  // offset at the end of each segment
  std::vector<float> durations;   // of each segment, summing to the shake's duration
};

ShakePath MakeShakePath(float duration, glm::vec3 strength, int vibrato, float randomness, bool ignoreZAxis,
                        bool vectorBased, bool fadeOut);
/// The same into `path`, whose buffers are reused.
void MakeShakePath(ShakePath& path, float duration, glm::vec3 strength, int vibrato, float randomness,
                   bool ignoreZAxis, bool vectorBased, bool fadeOut);

}  // namespace engine
