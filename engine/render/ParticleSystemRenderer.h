#pragma once
// ParticleSystemRenderer: how the ParticleSystem on the same object looks on screen. Every
// particle is a square facing the camera, `SizeOf` wide, tinted by `ColorOf` (see
// engine/core/ParticleSystem.h), showing `sprite` (the built-in soft round spot when none).
// `blendMode` Alpha lays particles over what is behind them; Additive adds their light, so
// overlapping sparks glow brighter. A ParticleSystem without this component is drawn with the
// defaults; a disabled one hides its system's particles.
//
// Particles are drawn after all opaque geometry, hidden behind it. Alpha-blended ones are
// sorted far to near across every system, so smoke layers correctly; additive ones come after
// them, grouped by sprite (their light adds up in any order).
//
//   { "type": "ParticleSystemRenderer", "blendMode": "Alpha" | "Additive",
//     "sprite": {"resource": "sprites/spark"} }
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class Sprite;

enum class ParticleBlend { Alpha, Additive };

class ParticleSystemRenderer : public Behaviour {
 public:
  std::shared_ptr<Sprite> sprite;
  ParticleBlend blendMode = ParticleBlend::Alpha;
};

}  // namespace engine
