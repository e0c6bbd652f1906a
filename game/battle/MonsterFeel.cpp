/*
 * Turns a drop in life and a monster's arrival into a short change of scale and colour. Awake
 * records the parts' colours and the body's scale, Start may set the pop going, and LateUpdate
 * does the rest each frame: it advances the two timers, switches the flash and writes the scale. A
 * negative timer means its effect is off.
 */
#include "game/battle/MonsterFeel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/Monster.h"

#include <algorithm>
#include <cmath>

namespace {

const glm::vec3 kWhite{1.0f};

float EaseOutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// 0 -> peak in the first 60% of the pop, peak -> 1 in the rest.
float PopScale(float t) {
  // The rise takes 0.15 s of the 0.25. At 0.075 s the eased half is 0.75, giving 1.15 * 0.75 =
  // 0.8625; at 0.2 s the way back gives 1.15 - 0.15 * 0.75 = 1.0375.
  constexpr float kRise = MonsterFeel::kPopTime * 0.6f;
  if (t >= MonsterFeel::kPopTime) return 1.0f;
  if (t < kRise) return MonsterFeel::kPopPeak * EaseOutQuad(t / kRise);
  const float back = (t - kRise) / (MonsterFeel::kPopTime - kRise);
  return MonsterFeel::kPopPeak + (1.0f - MonsterFeel::kPopPeak) * EaseOutQuad(back);
}

// Height factor of the squash: held at its deepest while the flash lasts, then springing back.
float SquashHeight(float t) {
  if (t >= MonsterFeel::kSquashTime) return 1.0f;
  if (t < MonsterFeel::kFlashTime) return MonsterFeel::kSquashHeight;
  const float back = (t - MonsterFeel::kFlashTime) / (MonsterFeel::kSquashTime - MonsterFeel::kFlashTime);
  return MonsterFeel::kSquashHeight + (1.0f - MonsterFeel::kSquashHeight) * EaseOutQuad(back);
}

}  // namespace

void MonsterFeel::Awake() {
  if (!body) return;
  for (engine::MeshRenderer* r : body->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
    // The face's dark marks (pupils, the fallen eyes' crosses) stay dark, so it still reads.
    const engine::Transform* parent = r->transform().parent();
    // rfind with position 0 is a prefix test, so "CrossL" and "CrossR" both match.
    if (r->gameObject().name == "Pupil" || (parent && parent->gameObject().name.rfind("Cross", 0) == 0)) continue;
    Part part{r, {}};
    for (const engine::Material& m : r->materials) part.colors.push_back(m.color);
    parts_.push_back(std::move(part));
  }
  poseScale_ = written_ = body->localScale();
}

void MonsterFeel::Start() {
  const Monster* monster = GetComponent<Monster>();
  // index must be set by now: at its default of -1 the monster counts as an enemy and does not
  // pop.
  if (monster && monster->enabled() && !monster->IsEnemy() && !monster->isDie) sincePop_ = 0.0f;
}

glm::vec3 MonsterFeel::ScaleFactor() const {
  float pop = sincePop_ >= 0.0f ? PopScale(sincePop_) : 1.0f;
  glm::vec3 factor(pop);
  if (sinceHit_ >= 0.0f) {
    const float h = SquashHeight(sinceHit_);
    // At h = 0.85 the width is about 1.085, and w * h * w comes back to 1.
    const float w = 1.0f / std::sqrt(h);  // about the same volume
    factor *= glm::vec3(w, h, w);
  }
  return factor;
}

void MonsterFeel::Flash(bool on) {
  flashing_ = on;
  for (Part& part : parts_) {
    engine::MeshRenderer* r = part.renderer.get();
    if (!r) continue;
    // The material list may have changed length since Awake; the smaller count keeps both indexes
    // in range.
    const std::size_t n = std::min(r->materials.size(), part.colors.size());
    for (std::size_t i = 0; i < n; ++i)
      r->materials[i].color = on ? glm::vec4(kWhite, part.colors[i].a) : part.colors[i];
  }
}

void MonsterFeel::LateUpdate() {
  const Monster* monster = GetComponent<Monster>();
  if (!monster || !monster->enabled() || !body) return;
  const float dt = engine::Time::deltaTime();

  // The first frame just records life, as lastLife_ starts at -1. A new blow during a squash
  // restarts it from 0.
  if (lastLife_ >= 0 && monster->life < lastLife_) sinceHit_ = 0.0f;
  else if (sinceHit_ >= 0.0f) sinceHit_ += dt;
  lastLife_ = monster->life;
  if (sincePop_ >= 0.0f) sincePop_ += dt;

  const bool flash = sinceHit_ >= 0.0f && sinceHit_ < kFlashTime;
  if (flash != flashing_) Flash(flash);

  const glm::vec3 now = body->localScale();
  // With a pose scale of 1 and a height factor of 0.85, an unsampled body still reads 0.85. That
  // equals written_, so the base stays 1 and the next result is not 0.7225.
  if (now != written_) poseScale_ = now;  // a clip sampled the body this frame
  const glm::vec3 factor = ScaleFactor();
  written_ = poseScale_ * factor;
  body->SetLocalScale(written_);
  // Timers are retired after the scale is written, so an effect's last frame still puts the factor
  // back to 1.
  if (sinceHit_ >= kSquashTime) sinceHit_ = -1.0f;
  if (sincePop_ >= kPopTime) sincePop_ = -1.0f;
}

void RegisterMonsterFeel() {
  engine::ComponentRegistry::Register<MonsterFeel>("MonsterFeel", [](MonsterFeel& f, const engine::FieldReader& r) {
    if (engine::GameObject* node = r.Object("body")) f.body = &node->transform();
  });
}
