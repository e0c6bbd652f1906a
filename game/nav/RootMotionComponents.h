#pragma once
// Makes the root-motion navigation components available to templates and scenes. Call once at
// start-up. The fields carry the component's own names:
//
//   { "type": "RootMotionNavMeshAgent", "_animationLocomotionParam": "F_MoveSpeed",
//     "_animationStandingValue": 0, "_animationMovingValue": 1, "_animationMovingMinValue": 0.3,
//     "_animationLocomotionValueDampTime": 0.1, "_maxNavMeshSampleDistance": 0.5,
//     "_navMeshAreaMask": -1, "_approachDistance": 0.8, "isLife": true }
//   { "type": "RootMotionNav" }
//
// Both need an Animator and a NavMeshAgent on their object, listed before them.
void RegisterRootMotionComponents();
