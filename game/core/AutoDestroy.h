#pragma once
// AutoDestroy: removes its object `time` seconds (game time) after it wakes.
//
//   { "type": "AutoDestroy", "time": 1.5 }
#include "engine/core/Component.h"

class AutoDestroy : public engine::Behaviour {
 public:
  float time = 0.0f;

  void Awake() override;
};

void RegisterAutoDestroy();
