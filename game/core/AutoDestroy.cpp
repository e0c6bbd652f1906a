#include "game/core/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/core/EffectPool.h"

void AutoDestroy::OnEnable() {
  since_ = engine::RoutineScheduler::Now();
  counting_ = true;
}

void AutoDestroy::Update() {
  // Counted in Update rather than by a routine: an effect shown on every blow would otherwise
  // allocate a routine frame each time.
  if (!counting_ || !engine::RoutineScheduler::SecondsPassed(since_, time)) return;
  counting_ = false;
  if (pool) {
    pool->Park(gameObject());
  } else {
    engine::Destroy(&gameObject());
  }
}

void RegisterAutoDestroy() {
  engine::ComponentRegistry::Register<AutoDestroy>("AutoDestroy", [](AutoDestroy& a, const engine::FieldReader& f) {
    f.Get("time", a.time);
  });
}
