#include "game/battle/MonsterPose.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/MainCamera.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/MonsterSide.h"
#include "game/battle/Player.h"
#include "game/core/GameSet.h"
#include "game/core/Matter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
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

constexpr float kBlinkTime = 0.12f;
constexpr float kGazeRate = 30.0f;  // 1/s: about 95% of the way to a new gaze in 0.1 s

// Where a monster's eyes are, for another monster to look at.
glm::vec3 EyeLevel(const Monster& m) {
  if (const engine::Transform* head = m.transform().Find("Body/Head")) return head->position();
  return m.transform().position();
}

bool AnyAlive(const std::vector<engine::Ref<Monster>>& list) {
  for (const engine::Ref<Monster>& m : list)
    if (m && !m->isDie) return true;
  return false;
}

// `dir` turned toward `forward` until it lies within `limitDegrees` of it (both unit vectors).
glm::vec3 WithinCone(const glm::vec3& forward, const glm::vec3& dir, float limitDegrees) {
  const float cosLimit = std::cos(glm::radians(limitDegrees));
  if (glm::dot(forward, dir) >= cosLimit) return dir;
  glm::vec3 side = dir - glm::dot(dir, forward) * forward;
  if (glm::length(side) < 1e-5f) return forward;  // straight behind: no way to turn is better
  side = glm::normalize(side);
  return cosLimit * forward + std::sin(glm::radians(limitDegrees)) * side;
}

}  // namespace

void MonsterPose::Awake() {
  body_ = transform().Find("Body");
  eyes_[0] = transform().Find("Body/Head/EyeL");
  eyes_[1] = transform().Find("Body/Head/EyeR");
  for (int i = 0; i < 2; ++i) {
    engine::Transform* pupil = eyes_[i] ? eyes_[i]->Find("Pupil") : nullptr;
    pupils_[i] = pupil;
    if (pupil) pupilRest_[i] = pupil->localPosition();
    crosses_[i] = transform().Find(i == 0 ? "Body/Head/CrossL" : "Body/Head/CrossR");
  }
  // The phase comes from the object, not from the game's random numbers: showing things must
  // not change what the game draws next.
  const auto seed = static_cast<unsigned>(gameObject().GetInstanceID()) * 2654435761u;
  blinkPeriod_ = 2.0f + static_cast<float>(seed % 3000u) / 1000.0f;
  blinkPhase_ = static_cast<float>((seed / 3000u) % 1000u) / 1000.0f * blinkPeriod_;
  GameSet::instance().events.beamProgress.Subscribe(*this, [this](const BeamProgress& beam) {
    beamOnMe_ = beam.target && &beam.target->gameObject() == &gameObject();
  });
}

void MonsterPose::LateUpdate() {
  engine::Animation* clips = poses.get();
  engine::Animator* animator = GetComponent<engine::Animator>();
  bool attacking = false;
  if (clips && animator) {
    const int state = animator->GetCurrentAnimatorStateInfo(0).shortNameHash;
    attacking = state == PoseNames()[2].hash;
    for (const PoseName& pose : PoseNames())
      if (pose.hash == state) {
        if (!clips->IsPlaying(pose.name)) clips->Play(pose.name);
        break;
      }
  }
  Monster* monster = GetComponent<Monster>();
  const bool down = monster && monster->isDie;
  PoseWindUp(attacking || down);
  const bool shut = down || std::fmod(engine::Time::time() + blinkPhase_, blinkPeriod_) < kBlinkTime;
  for (int i = 0; i < 2; ++i) {
    engine::Transform* eye = eyes_[i].get();
    if (!eye) continue;
    eye->SetLocalScale({1.0f, shut ? 0.15f : 1.0f, 1.0f});
    // A fallen monster's eyes are crosses: the shut eye's white and pupil give way to the X.
    // An eye without a cross just stays shut.
    engine::Transform* cross = crosses_[i].get();
    if (!cross || cross->gameObject().activeSelf() == down) continue;
    cross->gameObject().SetActive(down);
    if (auto* white = eye->gameObject().GetComponent<engine::MeshRenderer>()) white->SetEnabled(!down);
    if (engine::Transform* pupil = pupils_[i].get()) pupil->gameObject().SetActive(!down);
  }
  Gaze();
  // The model inside a box (its Monster switched off) keeps the ring it was built with.
  if (monster && monster->enabled()) {
    const ShownSide side = SideOf(*monster);
    if (engine::MeshRenderer* r = ring.get()) r->materials[0].color = ColorsOf(side).ring;
    // The player's own wear a collar: never the same sight as a wild one of their kind.
    if (engine::GameObject* c = collar.get(); c && c->activeSelf() != (side == ShownSide::Own)) c->SetActive(side == ShownSide::Own);
  }
}

MonsterPose::BodyPose MonsterPose::ClipPose() const {
  const engine::Transform& body = *body_;
  const BodyPose now{body.localPosition(), body.localScale(), body.localRotation()};
  // No clip wrote the body since our pose: under it is the last clip's.
  if (windUpWritten_ && now.position == windUpShown_.position && now.scale == windUpShown_.scale &&
      now.turn == windUpShown_.turn)
    return windUpBase_;
  return now;
}

MonsterPose::BodyPose MonsterPose::WoundUp(const BodyPose& base, float windUp) {
  // Rear back (the lean of the attack's run-up, held), stretch up and tremble a little.
  const float w = windUp * windUp * (3.0f - 2.0f * windUp);
  const float tremble = 3.0f * w * std::sin(engine::Time::time() * 2.0f * 3.14159265f * 9.0f);
  return {base.position + glm::vec3(0.0f, 0.0f, -0.1f * w),
          base.scale * glm::vec3(1.0f - 0.06f * w, 1.0f + 0.1f * w, 1.0f - 0.06f * w),
          glm::normalize(base.turn * glm::angleAxis(glm::radians(-kWindUpLean * w), glm::vec3(1, 0, 0)) *
                         glm::angleAxis(glm::radians(tremble), glm::vec3(0, 0, 1)))};
}

void MonsterPose::PoseWindUp(bool attacking) {
  engine::Transform* body = body_.get();
  if (!body) return;
  const BodyPose base = ClipPose();
  windUpBase_ = base;
  const float goal = windUpWanted_ && !attacking ? 1.0f : 0.0f;
  const float step = engine::Time::deltaTime() / kWindUpBlend;
  windUp_ = goal > windUp_ ? std::min(goal, windUp_ + step) : std::max(goal, windUp_ - step);
  if (windUp_ <= 0.0f && !windUpWritten_) return;
  // With the wind-up gone the body is given back as the clip left it.
  const BodyPose shown = windUp_ > 0.0f ? WoundUp(base, windUp_) : base;
  body->SetLocalPosition(shown.position);
  body->SetLocalScale(shown.scale);
  body->SetLocalRotation(shown.turn);
  windUpShown_ = {body->localPosition(), body->localScale(), body->localRotation()};
  windUpWritten_ = windUp_ > 0.0f;
}

glm::vec3 MonsterPose::HeadPosition() const {
  const engine::Transform* head = transform().Find("Body/Head");
  const engine::Transform* body = body_.get();
  if (!head || !body || windUp_ <= 0.0f) return head ? head->position() : transform().position();
  const BodyPose pose = WoundUp(ClipPose(), windUp_);
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.turn) *
                          glm::scale(glm::mat4(1.0f), pose.scale);
  const glm::mat4 parent = body->parent() ? body->parent()->localToWorldMatrix() : glm::mat4(1.0f);
  return glm::vec3(parent * local * glm::vec4(head->localPosition(), 1.0f));
}

std::optional<glm::vec3> MonsterPose::GazePoint() const {
  const Monster* monster = GetComponent<Monster>();
  if (!monster || !monster->enabled() || monster->isDie) return std::nullopt;
  if (const Monster* target = monster->atkTarget.get()) return EyeLevel(*target);
  const Map* map = monster->map.get();
  const Player* player = map ? map->player.get() : nullptr;
  if (!monster->IsEnemy() || !player) return std::nullopt;
  const engine::Camera* cam = battle::MainCamera();
  const glm::vec3 viewer = cam ? cam->transform().position() : player->transform().position();
  if (beamOnMe_) return viewer;
  // An enemy with no player's monster left to fight walks to the player.
  if (GameSet::instance().canFight && !AnyAlive(map->allPlayerMonster)) return viewer;
  return std::nullopt;
}

void MonsterPose::Gaze() {
  const std::optional<glm::vec3> point = GazePoint();
  const float k = 1.0f - std::exp(-kGazeRate * engine::Time::deltaTime());
  for (int i = 0; i < 2; ++i) {
    engine::Transform* eye = eyes_[i].get();
    engine::Transform* pupil = pupils_[i].get();
    const float radius = glm::length(pupilRest_[i]);
    if (!eye || !pupil || radius <= 0.0f) continue;
    const glm::vec3 ahead = pupilRest_[i] / radius;
    glm::vec3 goal = ahead;
    // The eyes are not turned in their head, so the head's space is the eye's, less its blink.
    if (const engine::Transform* head = eye->parent(); point && head) {
      const glm::vec3 toward = head->InverseTransformDirection(*point - eye->position());
      if (glm::length(toward) > 1e-4f) goal = WithinCone(ahead, glm::normalize(toward), kGazeLimit);
    }
    const glm::vec3 now = pupil->localPosition();
    const glm::vec3 next = now + (goal * radius - now) * k;
    pupil->SetLocalPosition(glm::length(next) > 1e-6f ? glm::normalize(next) * radius : goal * radius);
  }
}

void RegisterMonsterPose() {
  engine::ComponentRegistry::Register<MonsterPose>("MonsterPose", [](MonsterPose& p, const engine::FieldReader& f) {
    p.poses = f.Component<engine::Animation>("poses");
    p.ring = f.Component<engine::MeshRenderer>("ring");
    if (f.Has("collar")) p.collar = f.Object("collar");
  });
}
