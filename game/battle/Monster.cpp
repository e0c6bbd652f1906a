/*
 * Drives one monster through its fight. SetConfig gives it its side, its numbers and the attack
 * callback; after that FixedUpdate chases or attacks atkTarget, or asks ChooseTarget for one. The
 * attack only sets an animator trigger: the damage comes later, when the clip's event reaches
 * LandBlow through ani->AniCall, and LandBlow calls HitMe on the target, which may end in Die.
 * isDie and the game-wide canFight stop both the movement and the blows. Other code hears of the
 * results through GameSet's events.
 */
#include "game/battle/Monster.h"

#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/MainCamera.h"
#include "game/battle/Map.h"
#include "game/battle/Player.h"
#include "game/core/AudioManager.h"
#include "game/core/GameSet.h"
#include "game/core/aniState.h"

#include <vector>

namespace {

constexpr float kTurnTime = 0.5f;

const int kSpeed = engine::Animator::StringToHash("Speed");
const int kAtk = engine::Animator::StringToHash("Atk");
const int kDie = engine::Animator::StringToHash("Die");
const int kHappy = engine::Animator::StringToHash("Happy");

float DistanceBetween(const engine::Transform& a, const engine::Transform& b) {
  return glm::distance(a.position(), b.position());
}

// The mesh point nearest `p` within the search radius, over all areas.
bool NearestMeshPoint(const glm::vec3& p, glm::vec3& out) {
  engine::NavMeshHit hit;
  // On failure `out` is left unwritten, so callers must test the result before using it.
  if (!engine::NavMesh::SamplePosition(p, hit, Monster::kMeshSearch, engine::NavMesh::AllAreas)) return false;
  out = hit.position;
  return true;
}

// The first strictly nearest living monster of `list`, or nullptr.
Monster* Nearest(const engine::Transform& from, const std::vector<engine::Ref<Monster>>& list) {
  Monster* best = nullptr;
  float bestDistance = 0.0f;
  for (const engine::Ref<Monster>& entry : list) {
    Monster* m = entry.get();
    if (!m || m->isDie) continue;
    const float d = DistanceBetween(from, m->transform());
    // The strict comparison keeps the earlier entry on a tie: distances 2, 1.5 and 1.5 give the
    // second monster.
    if (!best || d < bestDistance) {
      best = m;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

// Tries the relay's own link first, then an animator on the relay's object. This object is
// searched only when `ani` is empty.
engine::Animator* Monster::Animator() const {
  if (aniState* relay = ani.get()) {
    if (engine::Animator* a = relay->anitor.get()) return a;
    return relay->GetComponent<engine::Animator>();
  }
  return GetComponent<engine::Animator>();
}

void Monster::SetConfig(const MonsterConfig& config, std::int32_t newIndex) {
  isDie = false;
  monsterID = config.ID;
  index = newIndex;
  power = config.power;
  life = maxLife = config.lifeNum;
  atkCD = config.atkCD;

  // The interface gives the monster its life bar (AttachLifeBar) while this runs.
  GameSet::instance().events.monsterConfigured.Emit(*this);
  if (ani) {
    engine::Ref<Monster> self = this;
    // Captured by value, so the blow's side stays as configured even if `index` changes later.
    const std::int32_t side = index;
    // This is the only way into LandBlow: a monster without `ani` can play its attack but deals no
    // damage.
    ani->AniCall = [self, side] {
      if (self) self->LandBlow(side);
    };
  }
}

void Monster::LandBlow(std::int32_t side) {
  // A fallen monster's attack, and any blow after the level has ended, land nothing.
  if (isDie || !GameSet::instance().canFight) return;
  if (Monster* target = atkTarget.get()) {
    // Measured again because the target may have moved since the attack was triggered; at exactly
    // kReach the blow misses.
    if (DistanceBetween(transform(), target->transform()) >= kReach) return;
    // A power of 5 takes 5 life when an enemy strikes and 10 when the player's monster does.
    const std::int32_t blow = power * (side == -1 ? 1 : 2);
    target->HitMe(blow);
    // Emitted after HitMe, so listeners see the target's life already lowered and isDie set if it
    // fell.
    GameSet::instance().events.blowLanded.Emit(BlowLanded{*this, target, blow});
  } else {
    Player* player = map ? map->player.get() : nullptr;
    // Only an enemy may strike the player; a player's monster whose target is gone hits nothing.
    if (side != -1 || !player || DistanceBetween(transform(), player->transform()) >= kReach) return;
    player->HitMe();
    GameSet::instance().events.blowLanded.Emit(BlowLanded{*this, nullptr, 0});
  }
  const Matter* matter = GameSet::instance().matter.get();
  // The effect appears at the attacker's own position, and only for a blow that landed.
  if (matter) GameSet::instance().effects.Spawn(matter->HitEff, transform().position(), transform().rotation());
}

void Monster::HitMe(std::int32_t hitPower) {
  if (isDie) return;
  const Matter* matter = GameSet::instance().matter.get();
  if (matter && !matter->FightAudio.empty())
    PlayGameAudio(matter->FightAudio[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(matter->FightAudio.size())))]);
  // A blow equal to the remaining life is fatal: from 10, a hit of 4 leaves 6 and a hit of 10 goes
  // on to Die. Life never drops below 0 here, and the fatal blow sends no monsterHurt.
  if (life > hitPower) {
    life -= hitPower;
    SetLifeBar();
    return;
  }
  life = 0;
  Die(false);
  if (matter) PlayGameAudio(matter->MonsterDieAudio);
}

void Monster::SetLifeBar() { GameSet::instance().events.monsterHurt.Emit(*this); }

void Monster::AttachLifeBar(engine::Ref<LifeBarUI> bar, engine::Transform& node) {
  lifeBar = std::move(bar);
  lifeBarNode_ = &node;
}

void Monster::Die(bool Hide) {
  // Set before any event goes out, so listeners and the map's wave check already count this
  // monster as fallen.
  isDie = true;
  DeleBar();
  if (col) col->SetEnabled(false);
  if (Hide) {
    gameObject().SetActive(false);
  } else if (engine::Animator* a = Animator()) {
    a->SetTrigger(kDie);
  }
  // Goes out before the wave check below, so the fall is told before waveCleared or levelEnded.
  GameSet::instance().events.monsterFell.Emit(*this, Hide);
  if (index != -1) {
    GameSet::instance().events.rosterChanged.Emit();
  } else if (!Hide) {
    // A hidden enemy skips this check; Map::RemoveEnemyMonster makes it instead.
    if (Map* on = map.get()) on->CheckCanNextLevel();
  }
}

void Monster::Win() {
  if (engine::Animator* a = Animator()) a->SetTrigger(kHappy);
}

// May be called again: both references are emptied, so a second call finds nothing to destroy.
void Monster::DeleBar() {
  if (engine::Transform* node = lifeBar ? lifeBarNode_.get() : nullptr) engine::Destroy(&node->gameObject());
  lifeBar.reset();
  lifeBarNode_.reset();
}

void Monster::Update() {
  engine::Transform* bar = lifeBar ? lifeBarNode_.get() : nullptr;
  // The camera is asked for only when there is both a bar to move and a node to follow.
  engine::Camera* cam = bar && UINode ? battle::MainCamera() : nullptr;
  if (!cam) return;
  const glm::vec3 screen = cam->WorldToScreenPoint(UINode->position());
  // The depth in screen.z is dropped to keep the bar on the interface's plane.
  bar->SetPosition({screen.x, screen.y, 0.0f});
}

void Monster::SetSpeed(float value) {
  if (engine::Animator* a = Animator()) a->SetFloat(kSpeed, value);
}

void Monster::SetNavEnabled(bool value) {
  // The agent is touched only on a change, as this is called every fixed step.
  if (engine::NavMeshAgent* agent = nav.get(); agent && agent->enabled() != value) agent->SetEnabled(value);
}

void Monster::Chase(const glm::vec3& target) {
  SetSpeed(1.0f);
  SetNavEnabled(true);
  glm::vec3 point;
  // With no mesh point near enough, the agent keeps its earlier destination.
  if (nav && NearestMeshPoint(target, point)) nav->SetDestination(point);
}

void Monster::AttackStance(const glm::vec3& target) {
  // The newest turn replaces the one before, so turns do not pile up while the stance lasts.
  lookTween_ = engine::DOLookAtAgain(lookTween_, transform(), target, kTurnTime);
  SetSpeed(0.0f);
  SetNavEnabled(true);
  // Its own position as destination makes the agent stand still while it stays enabled.
  if (nav) nav->SetDestination(transform().position());
  // The cool-down runs only in the stance and pauses during a chase. It starts at 0, so the first
  // attack comes at once; with atkCD 1 and a step of 0.25, four steps count down and the fifth
  // attacks.
  if (cdTimer > 0.0f) {
    cdTimer -= engine::Time::fixedDeltaTime();
  } else {
    cdTimer = atkCD;
    if (engine::Animator* a = Animator()) a->SetTrigger(kAtk);
  }
}

void Monster::ChooseTarget() {
  Map* on = map.get();
  if (index == -1) {
    Monster* nearest = on ? Nearest(transform(), on->allPlayerMonster) : nullptr;
    if (nearest) {
      // Only the choice is made in this step; the chase or attack begins with the next one.
      atkTarget = nearest;
      return;
    }
    // atkTarget stays empty while an enemy goes for the player, which is what sends LandBlow to
    // its player branch. The monsters are searched again each step, so a newly released one draws
    // the enemy away.
    Player* player = on ? on->player.get() : nullptr;
    if (!player) return;
    const glm::vec3 at = player->transform().position();
    if (glm::distance(transform().position(), at) > kReach)
      Chase(at);
    else
      AttackStance(at);
    return;
  }
  if (Monster* nearest = on ? Nearest(transform(), on->allEnemyMonster) : nullptr) atkTarget = nearest;
}

void Monster::FixedUpdate() {
  if (!GameSet::instance().canFight || isDie) {
    SetSpeed(0.0f);
    SetNavEnabled(false);
    return;
  }
  // A target is kept until it falls, vanishes or leaves the mesh, even if another opponent comes
  // nearer.
  if (Monster* target = atkTarget.get()) {
    const glm::vec3 at = target->transform().position();
    if (glm::distance(transform().position(), at) > kReach)
      Chase(at);
    else
      AttackStance(at);
    glm::vec3 ignored;
    if (target->isDie) atkTarget.reset();
    // A target with no mesh point within kMeshSearch cannot be walked to, so it is given up and
    // the next step chooses again.
    if (atkTarget && !NearestMeshPoint(at, ignored)) atkTarget.reset();
    return;
  }
  // Idle is the default; ChooseTarget raises the speed again if it starts a chase toward the
  // player.
  SetSpeed(0.0f);
  ChooseTarget();
}

namespace {

// Reads only the links to other components; the fighting numbers come from SetConfig.
void ReadMonster(Monster& m, const engine::FieldReader& f) {
  m.nav = f.Component<engine::NavMeshAgent>("nav");
  m.ani = f.Component<aniState>("ani");
  m.col = f.Component<engine::Collider>("col");
  m.UINode = f.Node("UINode");
}

}  // namespace

void RegisterMonster() { engine::ComponentRegistry::Register<Monster>("Monster", ReadMonster); }
