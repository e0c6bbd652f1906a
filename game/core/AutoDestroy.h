#pragma once
// AutoDestroy: removes its object `time` seconds (game time) after the object becomes active,
// in the first frame a routine's WaitForSeconds(time) begun then would resume. A copy made by
// an EffectPool goes back to its pool instead (`pool` is set by the pool); anything else is
// destroyed. Deactivated before its time, the object stays; activated again, it counts anew.
//
//   { "type": "AutoDestroy", "time": 1.5 }
#include "engine/core/Component.h"

class EffectPool;

class AutoDestroy : public engine::Behaviour {
 public:
  float time = 0.0f;
  EffectPool* pool = nullptr;  // the pool that made this copy, or none

  void OnEnable() override;
  void Update() override;

 private:
  double since_ = 0.0;  // game time the count began
  bool counting_ = false;
};

void RegisterAutoDestroy();
