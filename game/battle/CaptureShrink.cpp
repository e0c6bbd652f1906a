/*
 * Builds a free-standing copy of a monster's body and flies it into the box. Show places the copy
 * at the body's world pose, copies the renderers down the tree and then sets the start values that
 * LateUpdate works from. LateUpdate derives position and scale from the elapsed time and destroys
 * the copy at the end.
 */
#include "game/battle/CaptureShrink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/Monster.h"

#include <algorithm>

namespace {

// The shapes of `from` and its children again under `to`, at the same local poses.
void CopyShapes(const engine::Transform& from, engine::Transform& to) {
  if (const engine::MeshRenderer* r = from.gameObject().GetComponent<engine::MeshRenderer>()) {
    auto* copy = to.gameObject().AddComponent<engine::MeshRenderer>();
    copy->shape = r->shape;
    copy->size = r->size;
    copy->center = r->center;
    copy->parts = r->parts;
    copy->materials = r->materials;
    copy->castShadows = false;
    if (r->shape == engine::PrimitiveType::Mesh) copy->SetMesh(r->vertices(), r->triangles());
  }
  for (int i = 0; i < from.childCount(); ++i) {
    const engine::Transform* child = from.GetChild(i);
    // An inactive child is skipped together with everything below it, so hidden parts do not
    // appear in the copy.
    if (!child->gameObject().activeSelf()) continue;
    engine::GameObject* node = engine::GameObject::Create(child->gameObject().name, &to);
    node->transform().SetLocalPosition(child->localPosition());
    node->transform().SetLocalRotation(child->localRotation());
    node->transform().SetLocalScale(child->localScale());
    CopyShapes(*child, node->transform());
  }
}

float EaseInQuad(float t) { return t * t; }

}  // namespace

CaptureShrink* CaptureShrink::Show(Monster& monster, engine::Transform* box) {
  engine::Transform* body = monster.transform().Find("Body");
  if (!body) return nullptr;
  engine::GameObject* ghost = engine::GameObject::Create("CaptureShrink");
  engine::Transform& t = ghost->transform();
  t.SetPosition(body->position());
  t.SetRotation(body->rotation());
  // The copy is created without a parent, so the body's world scale serves as its local scale.
  t.SetLocalScale(body->lossyScale());
  CopyShapes(*body, t);
  auto* shrink = ghost->AddComponent<CaptureShrink>();
  shrink->target = box;
  shrink->from = body->position();
  shrink->startScale = body->lossyScale();
  return shrink;
}

void CaptureShrink::LateUpdate() {
  elapsed_ += engine::Time::deltaTime();
  const float k = std::min(elapsed_ / kTime, 1.0f);
  // The box is read again each frame, so the copy follows a moving hand; without a box it shrinks
  // on the spot.
  const glm::vec3 to = target ? target->position() : from;
  engine::Transform& t = transform();
  // Halfway through, k = 0.5 eases to 0.25: the copy has covered a quarter of the way and is at
  // 0.75 of its size.
  t.SetPosition(from + (to - from) * EaseInQuad(k));
  // Never quite zero: a degenerate scale would leave the shapes without normals.
  t.SetLocalScale(startScale * std::max(1.0f - EaseInQuad(k), 0.01f));
  if (k >= 1.0f) engine::Destroy(&gameObject());
}
