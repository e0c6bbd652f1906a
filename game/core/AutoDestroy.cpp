/*
 * Starts a delayed call on itself in Awake, so `time` must be set by then; a later change has no
 * effect.
 */
#include "game/core/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/core/ExtendFun.h"

void AutoDestroy::Awake() {
  ExtendFun::DelayDoSecond(this, time, [this] { engine::Destroy(&gameObject()); });
}

void RegisterAutoDestroy() {
  engine::ComponentRegistry::Register<AutoDestroy>("AutoDestroy", [](AutoDestroy& a, const engine::FieldReader& f) {
    f.Get("time", a.time);
  });
}
