/*
 * Function-local statics hold the last camera and the frame it was found in; an empty reference
 * also repeats the look-up, so a scene without a camera is searched on each call.
 */
#include "game/battle/MainCamera.h"

#include "engine/core/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace battle {

engine::Camera* MainCamera() {
  static engine::Ref<engine::Camera> cached;
  static int frame = -1;
  if (frame != engine::Time::frameCount() || !cached) {
    cached = engine::Camera::main();
    frame = engine::Time::frameCount();
  }
  return cached.get();
}

}  // namespace battle
