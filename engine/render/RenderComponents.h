#pragma once
// Makes the camera, the shape renderer, the particle look and blob shadows available to
// templates and scenes. Call once at start-up, before loading any scene or template; safe to
// call again.
//
//   { "type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
//     "backgroundColor": [r,g,b,a] }
//   { "type": "MeshRenderer", "shape": "Cube" | "Sphere" | "Capsule" | "Cylinder" | "Plane" | "Mesh",
//     "size": [1,1,1], "center": [0,0,0],
//     "color": [r,g,b,a]                                    one material for the whole renderer
//     "materials": [ {"color": [r,g,b,a]}, ... ]            or one per sub-mesh (not both)
//     "parts": [ { "shape": "Cube", "size": [x,y,z], "center": [x,y,z], "rotation": [pitch,yaw,roll] }, ... ],
//     "castShadows": false, "receiveShadows": true,
//     "vertices": [[x,y,z], ...], "triangles": [0,1,2, ...] }      (Mesh only)
//   Sub-mesh 0 is the main shape, sub-mesh i (1, 2, ...) is parts[i-1]; materials[i] colours
//   sub-mesh i, and a sub-mesh past the end of the list takes the last material.
//
//   { "type": "ParticleSystemRenderer", "blendMode": "Alpha" | "Additive",
//     "sprite": {"resource": "sprites/spark"} }                  (see ParticleSystemRenderer.h)
//   { "type": "BlobShadow", "size": [w, l], "opacity": 0.5, "fadeHeight": 4,
//     "startHeight": 0.5, "maxDistance": 20 }                    (see BlobShadow.h)
//
// The ParticleSystem itself is engine/core's (RegisterParticleSystem); sprites load through
// the canvas's sprite loader (RegisterUIComponents).
namespace engine {

void RegisterRenderComponents();

}  // namespace engine
