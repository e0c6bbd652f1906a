#pragma once
// Blob shadows: a soft dark ellipse on the ground under an object, so that things read as
// standing on the ground (or hovering above it). No light is simulated: the blob lies straight
// below its caster and fades as the caster rises.
//
// Casters: an object with a BlobShadow component (one blob for the whole object, e.g. a
// character built from many shapes), or a MeshRenderer with `castShadows` (a blob sized by the
// renderer's footprint). Receivers: the opaque Cube, Plane, Cylinder and Mesh sub-meshes of
// enabled MeshRenderers that `receiveShadows` (the default), except those of the caster's own
// object and its children. Spheres and capsules receive none (a flat blob cannot lie on them).
// The blob lies on the first receiver surface straight below the caster, within
// `maxDistance`, turned to that surface.
//
//   { "type": "BlobShadow", "size": [1.2, 1.2], "opacity": 0.5, "fadeHeight": 4,
//     "startHeight": 0.5, "maxDistance": 20 }
//
// `size` is the blob's width along the object's X and Z axes in metres; `opacity` its darkness
// right under a caster that touches the ground; the blob is gone when the caster is
// `fadeHeight` above the ground. The search starts `startHeight` above the object's position
// (so a pivot at the feet works) and the height is measured from the position itself.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class BlobShadow : public Behaviour {
 public:
  glm::vec2 size{1.0f, 1.0f};
  float opacity = 0.5f;
  float fadeHeight = 4.0f;
  float startHeight = 0.5f;
  float maxDistance = 20.0f;
};

/// One blob to draw.
struct ShadowBlob {
  glm::vec3 point;    // on the receiving surface
  glm::vec3 normal;   // of that surface
  glm::vec3 forward;  // the blob's length axis (its `size.y` runs along it), in the surface
  glm::vec2 size;     // width, length in metres
  float alpha;        // darkness after fading
};

/// Every blob of the loaded scenes' casters. Pure geometry: needs no GL context.
std::vector<ShadowBlob> CollectShadowBlobs();

/// CollectShadowBlobs with its working lists kept from call to call, so that collecting every
/// frame allocates nothing once they have grown (the shadow renderer keeps one).
class ShadowBlobCollector {
 public:
  ShadowBlobCollector();
  ~ShadowBlobCollector();
  ShadowBlobCollector(const ShadowBlobCollector&) = delete;
  ShadowBlobCollector& operator=(const ShadowBlobCollector&) = delete;

  /// The blobs now; valid until the next call.
  const std::vector<ShadowBlob>& Collect();

 private:
  struct Lists;
  std::unique_ptr<Lists> lists_;
};

/// Makes "BlobShadow" available to templates and scenes.
void RegisterBlobShadow();

}  // namespace engine
