#pragma once
// Makes the animation components available to templates and scenes. Call once at start-up,
// before loading any scene or template. Controllers and clips are resources under assets/.
//
//   { "type": "Animator", "controller": "anim/monster", "applyRootMotion": false, "speed": 1,
//     "keepAnimatorStateOnDisable": false, "enabled": true }
//   { "type": "Animation", "clips": ["anim/pop", "anim/shake"], "clip": "pop",
//     "playAutomatically": true, "enabled": true }
namespace engine {

void RegisterAnimComponents();

}  // namespace engine
