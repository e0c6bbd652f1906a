#include "game/battle/MonsterPose.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BattleAccess.h"
#include "game/battle/Monster.h"
#include "game/core/Matter.h"

#include <array>
#include <cmath>
#include <string>

namespace {

struct PoseName {
  int hash;
  const char* name;
};

const std::array<PoseName, 5>& PoseNames() {
  static const std::array<PoseName, 5> names = {{{engine::StringToHash("Idle"), "Idle"},
                                                 {engine::StringToHash("Walk"), "Walk"},
                                                 {engine::StringToHash("Attack"), "Attack"},
                                                 {engine::StringToHash("Die"), "Die"},
                                                 {engine::StringToHash("Happy"), "Happy"}}};
  return names;
}

// Okabe-Ito blue and vermilion; white for the wild.
const glm::vec4 kPlayerSide{0.0f, 0.45f, 0.70f, 1.0f};
const glm::vec4 kEnemySide{0.84f, 0.37f, 0.0f, 1.0f};
const glm::vec4 kWild{1.0f, 1.0f, 1.0f, 1.0f};

constexpr float kBlinkTime = 0.12f;

}  // namespace

void MonsterPose::Awake() {
  eyes_[0] = transform().Find("Body/Head/EyeL");
  eyes_[1] = transform().Find("Body/Head/EyeR");
  // The phase comes from the object, not from the game's random numbers: showing things must
  // not change what the game draws next.
  const auto seed = static_cast<unsigned>(gameObject().GetInstanceID()) * 2654435761u;
  blinkPeriod_ = 2.0f + static_cast<float>(seed % 3000u) / 1000.0f;
  blinkPhase_ = static_cast<float>((seed / 3000u) % 1000u) / 1000.0f * blinkPeriod_;
}

void MonsterPose::LateUpdate() {
  engine::Animation* clips = poses.get();
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (clips && animator) {
    const int state = animator->GetCurrentAnimatorStateInfo(0).shortNameHash;
    for (const PoseName& pose : PoseNames())
      if (pose.hash == state) {
        if (!clips->IsPlaying(pose.name)) clips->Play(pose.name);
        break;
      }
  }
  Monster* monster = GetComponent<Monster>();
  const bool shut = (monster && monster->isDie) ||
                    std::fmod(engine::Time::time() + blinkPhase_, blinkPeriod_) < kBlinkTime;
  for (const engine::Ref<engine::Transform>& eye : eyes_)
    if (eye) eye->SetLocalScale({1.0f, shut ? 0.15f : 1.0f, 1.0f});
  // The model inside a box (its Monster switched off) keeps the ring it was built with.
  if (engine::MeshRenderer* r = ring.get(); r && monster && monster->enabled()) {
    if (monster->index != -1) {
      r->materials[0].color = kPlayerSide;
    } else {
      const MonsterConfig* type = battle::MonsterType(monster->monsterID);
      r->materials[0].color = type && type->kind == MonsterKind::Pocket ? kWild : kEnemySide;
    }
  }
}

void RegisterMonsterPose() {
  engine::ComponentRegistry::Register<MonsterPose>("MonsterPose", [](MonsterPose& p, const engine::FieldReader& f) {
    p.poses = f.Component<engine::Animation>("poses");
    p.ring = f.Component<engine::MeshRenderer>("ring");
  });
}
