#pragma once
// Makes the physics components available to templates and scenes, and lets "layer" fields
// name the project's layers. Call once at start-up, before loading any scene or template.
//
//   { "type": "Rigidbody", "mass": 1, "isKinematic": false, "useGravity": true, "drag": 0,
//     "angularDrag": 0.05, "freezeRotation": false }
//   { "type": "BoxCollider", "center": [0,0,0], "size": [1,1,1], "isTrigger": false, "enabled": true }
//   { "type": "SphereCollider", "center": [0,0,0], "radius": 0.5 }
//   { "type": "CapsuleCollider", "center": [0,0,0], "radius": 0.5, "height": 2, "direction": 1 }
//   { "type": "MeshCollider", "vertices": [[x,y,z], ...], "triangles": [0,1,2, ...] }
//   { "type": "MeshCollider", "quad": [width, depth] }
namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
