/*
 * Runs the capture box through its cycle: SetState fills or empties it, ThrowIt sends it off, and
 * then either OnCollisionEnter releases the monster and destroys the box, or BackToPlayer brings
 * it home. A kinematic body with its collider off means held or returning; a dynamic one with the
 * collider on means in flight. isThrowing spans the whole trip, from the throw to the end of the
 * jump back, and refuses a second throw meanwhile.
 */
#include "game/battle/Box.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/AudioManager.h"
#include "game/core/ExtendFun.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"

namespace {

constexpr float kThrowForce = 15.0f;
constexpr float kReturnAfter = 3.0f;
constexpr float kBackTime = 0.3f;
constexpr float kBackJumpPower = 2.0f;
constexpr float kModelScale = 0.1f;
const glm::vec4 kEmptyTint{1.0f, 1.0f, 1.0f, 0.7f};

// The material the monster's colour tints: the second one (a one-material mesh gains it).
engine::Material& SecondMaterial(engine::MeshRenderer& renderer) {
  // The renderer needs at least one material, since the added one starts as a copy of the first.
  if (renderer.materials.size() < 2) renderer.materials.resize(2, renderer.materials.front());
  return renderer.materials[1];
}

// The model in a box shows the monster only: it neither fights nor takes part in physics or
// navigation (its colliders would join the box's body, its agent would walk it off the hand).
void MakeModel(engine::GameObject& model) {
  if (Monster* monster = model.GetComponent<Monster>()) monster->SetEnabled(false);
  for (engine::Collider* c : model.GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
  for (engine::NavMeshAgent* a : model.GetComponentsInChildren<engine::NavMeshAgent>(true)) a->SetEnabled(false);
}

}  // namespace

void Box::SetState(const std::string& id, std::int32_t newIndex) {
  if (rg) rg->SetIsKinematic(true);
  if (col) col->SetEnabled(false);
  monsterID = id;
  index = newIndex;
  // The old model goes before the id is examined, so refilling never stacks two models and
  // emptying leaves none.
  if (monsterNode) engine::DestroyChildren(*monsterNode);
  if (id.empty()) {
    if (meshRenderer) SecondMaterial(*meshRenderer).color = kEmptyTint;
    return;
  }
  const MonsterConfig* type = GameSet::instance().GetMonsterData(id);
  // For an unknown type the id stays stored, but the tint is left as it was and no model appears.
  if (!type) return;
  if (meshRenderer) SecondMaterial(*meshRenderer).color = type->color;
  if (!type->monster || !monsterNode) return;
  engine::GameObject* model = engine::Instantiate(*type->monster, monsterNode.get());
  engine::Transform& t = model->transform();
  t.SetLocalPosition(glm::vec3(0.0f));
  // glm's constructor takes w first, so this is the identity rotation.
  t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Replaces the template's own root scale instead of multiplying it.
  t.SetLocalScale(glm::vec3(kModelScale));
  MakeModel(*model);
}

// Returns all zeros when there is no second material; unlike SecondMaterial, it does not add one.
glm::vec4 Box::SecondMaterialColor() const {
  return meshRenderer && meshRenderer->materials.size() > 1 ? meshRenderer->materials[1].color : glm::vec4(0.0f);
}

void Box::ThrowIt(glm::vec3 dir) {
  if (isThrowing) return;
  isThrowing = true;
  SetShake(false);
  engine::Transform& t = transform();
  // Read before the parent changes, because keeping the world pose under a new parent rewrites the
  // local scale.
  heldScale_ = t.localScale();
  t.SetParent(player ? player->transform().parent() : nullptr, true);
  if (const engine::Transform* from = player ? player->throwNode.get() : nullptr) {
    // The box keeps its own size relative to the throw node, as it had it relative to the hand.
    const glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
    t.SetPosition(from->position());
    t.SetRotation(from->rotation());
    // Dividing by the parent's world scale turns the wanted world size into a local one. With a
    // held scale of 0.5, a throw node at 2 and a parent at 4, the local scale is 0.25 and the box
    // measures 0.5 x 2 = 1 in the world.
    t.SetLocalScale(heldScale_ * from->lossyScale() / parentScale);
  }
  // The pose is final before the body turns dynamic, so physics starts from the throw node.
  if (rg) rg->SetIsKinematic(false);
  if (col) col->SetEnabled(true);
  if (rg) {
    // `dir` is not normalised here, so its length scales the push: length 1 gives an impulse of
    // 15, length 2 gives 30.
    rg->AddForce(dir * kThrowForce, engine::ForceMode::Impulse);
    rg->SetAngularVelocity({10.0f, 0.0f, 0.0f});
  }
  ExtendFun::DelayDoSecond(this, kReturnAfter, [this] { BackToPlayer(); });
  GameSet::instance().events.boxThrown.Emit(*this);
}

// A box without a player is not left behind, so it still follows the normal paths.
bool Box::IsLeftBehind() const { return player && player->usingBox.get() != this; }

void Box::OnCollisionEnter(const engine::Collision& collision) {
  if (IsLeftBehind()) {
    engine::Destroy(&gameObject());
    return;
  }
  // Contacts are collected for a whole physics step and reported one after another: once one
  // of them sent the box back (collider off) or released its monster, the rest came too late.
  if (!col || !col->enabled() || gameObject().IsDestroyPending()) return;
  // An empty box ignores contacts and stays out until the delayed return from ThrowIt.
  if (monsterID.empty()) return;
  engine::GameObject* other = collision.gameObject();
  if (!other || !other->CompareTag("Plane")) {
    BackToPlayer();
    return;
  }
  // Allows one release per box: cleared before the ray is cast and set again only when the ray
  // finds no ground. The contact is recognised by the tag "Plane" but the ray by the layer
  // "Plane", so ground needs both.
  if (!canBorn) return;
  canBorn = false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(transform().position(), {0.0f, -1.0f, 0.0f}, hit, engine::Physics::Infinity,
                                engine::LayerMask::GetMask("Plane"))) {
    canBorn = true;
    BackToPlayer();
    return;
  }
  const glm::vec3 h = hit.point;
  GameSet& game = GameSet::instance();
  const MonsterConfig* type = game.GetMonsterData(monsterID);
  Map* map = player ? player->map.get() : nullptr;
  engine::Ref<Monster> released = type && map ? map->SpawnMonster(*type, index, h) : nullptr;
  // Destruction is only pending after this call, so the code below can still use members and pass
  // *this to boxLanded. usingBox is emptied before the events, so their handlers find the hand
  // free.
  engine::Destroy(&gameObject());
  if (player) player->usingBox.reset();
  const Matter* matter = game.matter.get();
  if (matter && matter->BornMonsterEff)
    engine::Instantiate(*matter->BornMonsterEff, h, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (matter) PlayGameAudio(matter->BornMonsterAudio);
  if (GameManager* manager = game.gameManager.get()) manager->CameraShake(1.0f, 0.3f);
  // The event carries a reference to the monster, so it is sent only if one was spawned and still
  // exists.
  if (Monster* monster = released.get()) game.events.boxLanded.Emit(*this, *monster);
  game.events.rosterChanged.Emit();
  game.Shake(AllShake::tips);
}

void Box::BackToPlayer() {
  if (IsLeftBehind()) {
    engine::Destroy(&gameObject());
    return;
  }
  // Drops the return that ThrowIt scheduled, so a box sent back early by a contact is not sent
  // back again by the timer.
  StopAllCoroutines();
  if (rg) rg->SetIsKinematic(true);
  if (col) col->SetEnabled(false);
  engine::DOTween::Kill(&transform(), false);
  // The world pose is kept, so the jump starts where the box is now and ends at the box node's
  // origin, local zero.
  if (player && player->boxNode) transform().SetParent(player->boxNode.get(), true);
  engine::DOLocalRotate(transform(), glm::vec3(0.0f), kBackTime);
  engine::DOScale(transform(), heldScale_, kBackTime);
  // The box may be destroyed during the jump, so the callback checks a Ref instead of trusting
  // `this`.
  engine::Ref<Box> self = this;
  engine::DOLocalJump(transform(), glm::vec3(0.0f), kBackJumpPower, 1, kBackTime).OnComplete([self] {
    if (!self) return;
    self->isThrowing = false;
    Player* holder = self->player.get();
    // Shaking resumes only if the player is still touching when the box arrives.
    self->SetShake(holder && holder->touchIsOn);
    GameSet::instance().events.boxReturned.Emit(*self);
  });
}

void Box::SetShake(bool can) {
  engine::Transform* node = shakeNode.get();
  if (!node) return;
  // Killing the old tween first keeps repeated calls from stacking shakes. The new one loops
  // without end (-1), so it runs until SetShake is called again.
  engine::DOTween::Kill(node, false);
  if (can) engine::DOShakeScale(*node, 0.1f, 0.15f, 10, 90.0f, true).SetLoops(-1);
}

namespace {

// Only the template's own parts come from data; the monster and slot are set by SetState, and the
// player by Player::TakeBox.
void ReadBox(Box& b, const engine::FieldReader& f) {
  b.meshRenderer = f.Component<engine::MeshRenderer>("meshRenderer");
  b.monsterNode = f.Node("monsterNode");
  b.shakeNode = f.Node("shakeNode");
  b.rg = f.Component<engine::Rigidbody>("rg");
  b.col = f.Component<engine::Collider>("col");
}

}  // namespace

void RegisterBox() { engine::ComponentRegistry::Register<Box>("Box", ReadBox); }
