#pragma once
// ParticleSystem: a small emitter whose particles are plain data for the renderer to draw.
// While emitting it sends out `rateOverTime` particles per second, plus `burstCount` at the
// start of every cycle of `duration` seconds, cycle after cycle when `loop`. A particle starts
// at the emitter, heading in a random direction within `shapeAngle` degrees of the emitter's
// forward (+Z) axis at `startSpeed`, with `startSize` and `startColor`; it lives
// `startLifetime` seconds and falls with 9.81 m/s^2 times `gravityModifier`.
// Particles live in the emitter's local space (they move with it) or in world space.
// Over its life a particle's colour is startColor times `colorOverLifetime` and its size
// startSize times `sizeOverLifetime`: each a list of keys spread evenly from birth (first key)
// to death (last key), linearly blended between keys; an empty list changes nothing.
// How particles look on screen (sprite, blending) is the renderer's: see
// engine/render/ParticleSystemRenderer.h.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct Particle {
  glm::vec3 position{0.0f};  // in the system's simulation space
  glm::vec3 velocity{0.0f};
  glm::vec4 color{1.0f};
  float size = 1.0f;
  float age = 0.0f;       // seconds since it was emitted
  float lifetime = 1.0f;  // seconds it lives
};

enum class ParticleSpace { Local, World };

class ParticleSystem : public Component {
 public:
  float duration = 5.0f;
  bool loop = true;
  /// Starts playing when the component is enabled (also on creation).
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  glm::vec4 startColor{1.0f};
  float gravityModifier = 0.0f;
  float rateOverTime = 10.0f;
  int burstCount = 0;
  int maxParticles = 1000;
  float shapeAngle = 25.0f;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  std::vector<glm::vec4> colorOverLifetime;
  std::vector<float> sizeOverLifetime;

  /// The particle's colour and size now, with the over-lifetime keys applied.
  glm::vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  /// Where a particle is in world space (local particles move with the emitter).
  glm::vec3 WorldPosition(const Particle& p) const;

  /// Starts a new cycle from time 0 unless it is emitting already (a system that has stopped
  /// emitting, by Stop or at the end of its duration, starts again).
  void Play();
  /// Stops emitting; the particles out already live out their lifetimes.
  void Stop();
  /// Removes every particle.
  void Clear();
  /// Sends out `count` particles now (also while stopped).
  void Emit(int count);

  /// From Play until Stop; a system that does not loop also stops by itself once its duration
  /// is over and its last particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Advances the system by `dt` seconds (Update does this with the frame's time).
  void Simulate(float dt);

 private:
  Particle NewParticle() const;

  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float owed_ = 0.0f;  // fractional particles carried to the next frame
  bool playing_ = false;
  bool emitting_ = false;
};

/// Makes "ParticleSystem" available to templates; its fields are the public members above
/// ("simulationSpace": "Local" or "World"; "colorOverLifetime": [[r,g,b,a], ...];
/// "sizeOverLifetime": [1, 0.5, ...]).
void RegisterParticleSystem();

}  // namespace engine
