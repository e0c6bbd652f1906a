#pragma once
// Makes the navigation components available to templates and scenes. Call once at start-up,
// before loading any scene or template.
//
//   { "type": "NavMeshAgent", "speed": 3.5, "angularSpeed": 120, "acceleration": 8,
//     "stoppingDistance": 0, "autoBraking": true, "radius": 0.5, "height": 2, "baseOffset": 0,
//     "areaMask": -1, "updatePosition": true, "updateRotation": true, "enabled": true }
//   { "type": "NavMeshSurface", "agentRadius": 0.5, "agentHeight": 2, "agentClimb": 0.4,
//     "agentSlope": 45, "cellSize": 0, "cellHeight": 0, "minRegionArea": 2, "buildOnStart": true }
//   { "type": "NavMeshSourceShape", "shape": "Box" | "Quad" | "Mesh", "center": [0,0,0],
//     "size": [1,1,1], "vertices": [[x,y,z], ...], "triangles": [0,1,2, ...],
//     "area": 0 | "Walkable" | "Not Walkable" | "Jump" }
namespace engine {

void RegisterNavComponents();

}  // namespace engine
