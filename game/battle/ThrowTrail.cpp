/*
 * Records this object's position once per frame while the box flies and lays a fixed set of sphere
 * renderers along those points. On other frames it clears the record and turns the dots
 * transparent, so the same renderers serve the next throw. One point is taken per frame, so the
 * trail's length in space depends on the frame rate.
 */
#include "game/battle/ThrowTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/Box.h"

glm::vec3 ThrowTrail::Tint(const glm::vec4& band) { return glm::mix(glm::vec3(band), glm::vec3(1.0f), kLighten); }

void ThrowTrail::MakeDots() {
  for (int i = 0; i < kLength; ++i) {
    engine::GameObject* dot = engine::GameObject::Create("ThrowTrail");
    auto* r = dot->AddComponent<engine::MeshRenderer>();
    r->shape = engine::PrimitiveType::Sphere;
    r->receiveShadows = false;
    r->materials[0].color = glm::vec4(0.0f);
    dots_.emplace_back(r);
  }
}

// Dropping the old points keeps the next throw from drawing dots back at the last one.
void ThrowTrail::Hide() {
  past_.clear();
  for (const auto& dot : dots_)
    if (engine::MeshRenderer* r = dot.get()) r->materials[0].color.a = 0.0f;  // alpha 0 hides it
}

void ThrowTrail::LateUpdate() {
  const Box* b = box.get();
  const bool flying = b && b->isThrowing && b->rg && !b->rg->isKinematic();
  if (!flying) {
    Hide();
    return;
  }
  if (dots_.empty()) MakeDots();
  past_.push_front(transform().position());
  if (static_cast<int>(past_.size()) > kLength) past_.pop_back();
  const glm::vec3 tint = ThrowTrail::Tint(b->SecondMaterialColor());
  for (int i = 0; i < kLength; ++i) {
    engine::MeshRenderer* r = dots_[static_cast<std::size_t>(i)].get();
    if (!r) continue;
    if (i >= static_cast<int>(past_.size())) {
      r->materials[0].color.a = 0.0f;
      continue;
    }
    // Dot 0 gets fade 1, size 0.18 and alpha 0.9; dot 9 gets fade 0.1, size 0.18 * 0.37 = 0.067
    // and alpha 0.09.
    const float fade = 1.0f - static_cast<float>(i) / kLength;  // 1 at the newest
    r->transform().SetPosition(past_[static_cast<std::size_t>(i)]);
    r->size = glm::vec3(kHeadSize * (0.3f + 0.7f * fade));
    r->materials[0].color = glm::vec4(tint, kHeadAlpha * fade);
  }
}

// The dots are objects of their own, so they must be destroyed here; refs already empty are
// skipped.
void ThrowTrail::OnDestroy() {
  for (const auto& dot : dots_)
    if (engine::MeshRenderer* r = dot.get()) engine::Destroy(&r->gameObject());
  dots_.clear();
}

void RegisterThrowTrail() {
  engine::ComponentRegistry::Register<ThrowTrail>("ThrowTrail", [](ThrowTrail& t, const engine::FieldReader& f) {
    t.box = f.Component<Box>("box");
  });
}
