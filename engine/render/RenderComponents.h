#pragma once
// Makes the camera and the shape renderer available to templates and scenes. Call once at
// start-up, before loading any scene or template; safe to call again.
//
//   { "type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
//     "backgroundColor": [r,g,b,a] }
//   { "type": "MeshRenderer", "shape": "Cube" | "Sphere" | "Capsule" | "Cylinder" | "Plane" | "Mesh",
//     "size": [1,1,1], "center": [0,0,0], "color": [r,g,b,a],
//     "vertices": [[x,y,z], ...], "triangles": [0,1,2, ...] }      (Mesh only)
namespace engine {

void RegisterRenderComponents();

}  // namespace engine
