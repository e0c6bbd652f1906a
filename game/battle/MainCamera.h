#pragma once
// The main camera for the battle's per-frame work, looked up once per frame: the engine's
// look-up walks every component of the scene, and every monster's life bar asks for it every
// frame. nullptr when the scene has none.
namespace engine {
class Camera;
}

namespace battle {

engine::Camera* MainCamera();

}  // namespace battle
