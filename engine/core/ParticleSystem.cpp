/*
 * Emits, moves and expires particles held in a plain vector. Update passes the frame time to
 * Simulate, which first ages, moves and removes the existing particles and then emits new ones,
 * cycle by cycle. Play, the rate and the bursts all add particles through Emit, which applies the
 * maxParticles cap. Two flags track the state: emitting_ ends with the last cycle or Stop, while
 * playing_ can outlast it until the last particle has died.
 */
#include "engine/core/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;

// Keys spread evenly over [0, 1], blended linearly.
template <class T>
T SampleKeys(const std::vector<T>& keys, float t) {
  // With one key, size() - 2 below would wrap around. Callers rule out an empty list.
  if (keys.size() == 1) return keys.front();
  const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
  // With 3 keys, t = 0.75 gives at = 1.5, so keys 1 and 2 blend by half. At t = 1 the cap holds i
  // at 1, keeping i + 1 in range, and f = 1 yields the last key.
  const std::size_t i = std::min(static_cast<std::size_t>(at), keys.size() - 2);
  const float f = at - static_cast<float>(i);
  return keys[i] + (keys[i + 1] - keys[i]) * f;
}

// A zero lifetime counts as the end of life, which avoids dividing by zero.
float LifeFraction(const Particle& p) { return p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f; }
}  // namespace

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  return colorOverLifetime.empty() ? p.color : p.color * SampleKeys(colorOverLifetime, LifeFraction(p));
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return sizeOverLifetime.empty() ? p.size : p.size * SampleKeys(sizeOverLifetime, LifeFraction(p));
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == ParticleSpace::World) return p.position;
  return glm::vec3(transform().localToWorldMatrix() * glm::vec4(p.position, 1.0f));
}

void ParticleSystem::Play() {
  // A system whose emission has ended (a one-off effect whose last particles are still out)
  // starts a new cycle: effects are replayed with Play.
  if (emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  owed_ = 0.0f;
  // The opening burst adds to any particles still out from an earlier cycle, within the cap.
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Particles over the cap are dropped, not saved for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
    particles_.push_back(NewParticle());
}

Particle ParticleSystem::NewParticle() const {
  // A direction spread evenly over the cap of the cone around +Z.
  const float halfAngle = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
  // An even draw of the cosine gives equal areas of the cap equal chances; an even draw of the
  // angle would crowd the axis. With shapeAngle 0 the cosine is 1 and the direction is exactly +Z.
  const float cosTheta = 1.0f - Random::value() * (1.0f - std::cos(halfAngle));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = 2.0f * kPi * Random::value();
  glm::vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);

  Particle p;
  // Local particles keep position zero and an unrotated direction, because WorldPosition applies
  // the transform when it is asked.
  if (simulationSpace == ParticleSpace::World) {
    direction = transform().rotation() * direction;
    p.position = transform().position();
  }
  p.velocity = direction * startSpeed;
  p.color = startColor;
  p.size = startSize;
  p.lifetime = std::max(startLifetime, 0.0f);
  return p;
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Existing particles age and move first; new ones start at age zero.
  glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Turned into the emitter's axes, so that particles still fall along world down once the
  // emitter's rotation is applied to them.
  if (simulationSpace == ParticleSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Dead particles go before emission, so the room they leave under maxParticles can be used in
  // this same step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    float left = dt;
    while (emitting_ && left > 0.0f) {
      // Emit up to the end of the cycle, then start the next one (or stop).
      const float span = std::min(left, std::max(duration - time_, 0.0f));
      // The fraction carries over: at rate 10, a span of 0.25 owes 2.5, emits 2 and keeps 0.5; the
      // next such span owes 3 and emits 3.
      owed_ += rateOverTime * span;
      const int whole = static_cast<int>(std::floor(owed_));
      owed_ -= static_cast<float>(whole);
      Emit(whole);
      time_ += span;
      left -= span;
      // With duration 1, time_ 0.75 and dt 0.5, the first pass uses 0.25 to finish the cycle, and
      // the second spends the other 0.25 in the next one.
      if (time_ < duration) break;
      // A zero duration makes span 0, so left would never shrink; such a system stops emitting
      // here even when loop is set.
      if (loop && duration > 0.0f) {
        time_ = 0.0f;
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void RegisterParticleSystem() {
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem", [](ParticleSystem& ps, const FieldReader& f) {
    // The generic parameter lets one check serve both the float and the int fields.
    auto nonNegative = [&](const char* name, auto& value) {
      f.Get(name, value);
      if (value < 0) f.Fail(name, "must not be negative");
    };
    nonNegative("duration", ps.duration);
    f.Get("loop", ps.loop);
    f.Get("playOnAwake", ps.playOnAwake);
    nonNegative("startLifetime", ps.startLifetime);
    f.Get("startSpeed", ps.startSpeed);
    nonNegative("startSize", ps.startSize);
    f.Get("startColor", ps.startColor);
    f.Get("gravityModifier", ps.gravityModifier);
    nonNegative("rateOverTime", ps.rateOverTime);
    nonNegative("burstCount", ps.burstCount);
    nonNegative("maxParticles", ps.maxParticles);
    f.Get("shapeAngle", ps.shapeAngle);
    f.Get("colorOverLifetime", ps.colorOverLifetime);
    f.Get("sizeOverLifetime", ps.sizeOverLifetime);
    for (float key : ps.sizeOverLifetime)
      if (key < 0.0f) f.Fail("sizeOverLifetime", "sizes must not be negative");
    // When the field is absent, simulationSpace keeps the value it has.
    if (f.Has("simulationSpace")) {
      std::string space;
      f.Get("simulationSpace", space);
      if (space == "Local") {
        ps.simulationSpace = ParticleSpace::Local;
      } else if (space == "World") {
        ps.simulationSpace = ParticleSpace::World;
      } else {
        f.Fail("simulationSpace", "must be \"Local\" or \"World\"");
      }
    }
  });
}

}  // namespace engine
