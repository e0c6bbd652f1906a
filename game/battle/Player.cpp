#include "game/battle/Player.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"
#include "game/battle/BattleAccess.h"
#include "game/battle/Box.h"
#include "game/battle/CaptureShrink.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "game/core/aniState.h"
#include "engine/anim/Animation.h"
#include "ui/panels/GameUI.h"

#include <algorithm>

namespace {

constexpr float kZoomIn = 55.0f;
constexpr float kZoomOut = 75.0f;
constexpr float kZoomTime = 0.3f;
constexpr float kPulseEvery = 0.2f;
constexpr float kAimLimit = 60.0f;
constexpr float kDragScale = 0.1f;

const int kState = engine::Animator::StringToHash("state");
const int kThrow = engine::Animator::StringToHash("throw");

void PlayAudio(const std::shared_ptr<engine::AudioClip>& clip) {
  if (AudioManager* audio = GameSet::instance().audioManager.get()) audio->PlayAudio(clip);
}

void CameraShake(bool can) {
  if (GameManager* manager = battle::Manager()) manager->CameraShake(can);
}

engine::Animator* AnimatorOf(const engine::Ref<aniState>& relay) {
  aniState* a = relay.get();
  if (!a) return nullptr;
  if (engine::Animator* animator = a->anitor.get()) return animator;
  return a->GetComponent<engine::Animator>();
}

// The screen point of the game panel's crosshair; the screen centre without one.
glm::vec3 CrosshairPoint(const engine::Camera& cam) {
  GameUI* panel = battle::GamePanel();
  if (panel && panel->starUI) {
    const glm::vec3 p = panel->starUI->position();
    return {p.x, p.y, 0.0f};
  }
  return {cam.pixelWidth() * 0.5f, cam.pixelHeight() * 0.5f, 0.0f};
}

}  // namespace

float Player::CheckAngle(float value) { return value > 180.0f ? value - 360.0f : value; }

void Player::DealDrag(glm::vec2 drag) {
  if (isDie || !viewNode) return;
  const glm::vec3 e = viewNode->localEulerAngles();
  const float pitch = std::clamp(CheckAngle(e.x - kDragScale * drag.y), -kAimLimit, kAimLimit);
  const float yaw = std::clamp(CheckAngle(e.y + kDragScale * drag.x), -kAimLimit, kAimLimit);
  viewNode->SetLocalEulerAngles({pitch, yaw, 0.0f});
}

void Player::Zoom(float fieldOfView) {
  engine::Camera* cam = battle::MainCamera();
  if (!cam) return;
  engine::DOTween::Kill(cam, false);
  engine::Ref<engine::Camera> camera = cam;
  engine::DOTween::To(
      [camera] { return camera ? camera->fieldOfView : 0.0f; },
      [camera](float v) {
        if (camera) camera->fieldOfView = v;
      },
      fieldOfView, kZoomTime)
      .SetTarget(cam);
}

void Player::StopBeamEffect() {
  if (lineEff) lineEff->Stop();
}

void Player::PlayBeamClip(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!au) return;
  au->clip = clip;
  au->Play();
}

void Player::StopAudio() {
  if (au) au->Stop();
}

void Player::DealTouch(bool isOn) {
  Box* box = usingBox.get();
  if (!box) {
    canRay = false;
    StopBeamEffect();
    return;
  }
  if (box->monsterID.empty()) {
    if (isOn) {
      touchIsOn = true;
      canRay = true;
      if (box->isThrowing) return;
      Zoom(kZoomIn);
      CameraShake(true);
      if (lineEff) lineEff->Play();
      PlayBeamClip(lineShooting);
    } else {
      touchIsOn = false;
      canRay = false;
      Zoom(kZoomOut);
      CameraShake(false);
      StopBeamEffect();
      StopAudio();
    }
    return;
  }
  if (skipTouch) {
    touchIsOn = isOn;
    skipTouch = false;
    return;
  }
  if (isOn) {
    touchIsOn = true;
    canRay = false;
    box->SetShake(true);
    if (box->isThrowing) return;
    Zoom(kZoomIn);
    CameraShake(true);
    StopBeamEffect();
    StopAudio();
    return;
  }
  touchIsOn = false;
  canRay = false;
  if (!box->isThrowing) {
    if (ani) {
      engine::Ref<Player> self = this;
      ani->AniCall = [self] {
        if (self) self->ThrowAction();
      };
    }
    if (engine::Animator* a = AnimatorOf(ani)) a->SetTrigger(kThrow);
  }
  box->SetShake(false);
  Zoom(kZoomOut);
  CameraShake(false);
  StopBeamEffect();
  StopAudio();
}

void Player::CancelTouch() {
  touchIsOn = false;
  canRay = false;
  skipTouch = false;
  if (Box* box = usingBox.get()) box->SetShake(false);
  Zoom(kZoomOut);
  CameraShake(false);
  StopBeamEffect();
  StopAudio();
}

void Player::ThrowAction() {
  if (Box* box = usingBox.get(); box && viewNode) box->ThrowIt(viewNode->forward());
}

void Player::TakeBox(const std::string& id, std::int32_t index) {
  if (!boxNode) return;
  // A box still away from the hand (thrown, not yet landed) goes with the hand's old box.
  if (Box* away = usingBox.get(); away && away->transform().parent() != boxNode.get())
    engine::Destroy(&away->gameObject());
  if (GameManager* manager = battle::Manager()) {
    manager->CleanNode(*boxNode);
  } else {
    for (int i = 0; i < boxNode->childCount(); ++i) engine::Destroy(&boxNode->GetChild(i)->gameObject());
  }
  usingBox.reset();
  const Matter* matter = GameSet::instance().matter.get();
  if (!matter || !matter->box) return;
  engine::GameObject* copy = engine::Instantiate(*matter->box, boxNode.get());
  copy->transform().SetLocalPosition(glm::vec3(0.0f));
  copy->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  usingBox = copy->GetComponent<Box>();
  if (usingBox) usingBox->SetState(id, index);
}

void Player::HitMe() {
  // The first blow ends the level; later ones, and blows between levels, change nothing.
  if (!GameSet::instance().canFight) return;
  ++blowsTaken;
  if (UI* panel = battle::GameOverPanel()) panel->ShowUI(false);
}

void Player::CaptureAttempt(Monster& m) {
  timer = 0.0f;
  Zoom(kZoomOut);
  CameraShake(false);
  StopBeamEffect();
  canRay = false;
  GameSet& game = GameSet::instance();
  const Matter* matter = game.matter.get();
  const MonsterConfig* type = battle::MonsterType(m.monsterID);
  if (matter) PlayAudio(matter->flashDoneAudio);
  if (!type) return;
  if (type->kind == MonsterKind::Enemy) {
    engine::Log::Info("不能捕捉");
    if (matter) PlayAudio(matter->takeFalseAudio);
    GameUI* panel = battle::GamePanel();
    if (panel && panel->errorAni) panel->errorAni->Play();
    return;
  }
  skipTouch = true;
  const std::int32_t slot = usingBox ? usingBox->index : 0;
  if (slot >= 0 && static_cast<std::size_t>(slot) < game.userData.allMonster.size())
    game.userData.allMonster[static_cast<std::size_t>(slot)].id = m.monsterID;
  const std::string caught = m.monsterID;
  TakeBox(caught, slot);
  game.SaveUserData();
  CaptureShrink::Show(m, usingBox ? &usingBox->transform() : nullptr);
  m.Die(true);
  if (Map* map = battle::CurrentMap()) map->RemoveEnemyMonster(&m);
  battle::RefreshRosterBar();
  if (matter) PlayAudio(matter->takeTueAudio);
}

void Player::SetAnimatorState() {
  Box* box = usingBox.get();
  if (engine::Animator* a = AnimatorOf(ani)) a->SetFloat(kState, box && !box->isThrowing ? 1.0f : 0.0f);
}

void Player::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  if (canRay) {
    if (shakeTimer < 0.0f) {
      shakeTimer = kPulseEvery;
      GameSet::instance().Shake(AllShake::lit);
    } else {
      shakeTimer -= dt;
    }
    Monster* wild = nullptr;
    if (engine::Camera* cam = battle::MainCamera()) {
      engine::RaycastHit hit;
      if (engine::Physics::Raycast(cam->ScreenPointToRay(CrosshairPoint(*cam)), hit, engine::Physics::Infinity,
                                   engine::Physics::DefaultRaycastLayers)) {
        engine::Collider* c = hit.collider.get();
        if (c && c->CompareTag("Monster"))
          if (Monster* m = c->GetComponent<Monster>(); m && m->index == -1) wild = m;
      }
    }
    beamOn = wild;
    if (wild) {
      if (au && (!au->isPlaying() || au->clip != lineShootOn)) PlayBeamClip(lineShootOn);
      timer += dt;
      if (timer >= kCaptureTime) CaptureAttempt(*wild);
    } else {
      if (au && (!au->isPlaying() || au->clip != lineShooting)) PlayBeamClip(lineShooting);
      timer = 0.0f;
    }
  } else {
    if (au && au->isPlaying()) au->Stop();
    timer = 0.0f;
    beamOn.reset();
  }
  SetAnimatorState();
  if (au) au->SetVolume(GameSet::instance().userData.setData.music ? 1.0f : 0.0f);
  GameUI* panel = battle::GamePanel();
  if (panel && panel->bar) panel->bar->fillAmount = timer / kCaptureTime;
}

namespace {

std::shared_ptr<engine::AudioClip> ClipField(const engine::FieldReader& f, const char* name) {
  const std::string path = f.ResourcePath(name);
  return path.empty() ? nullptr : engine::Resources::Load<engine::AudioClip>(path);
}

void ReadPlayer(Player& p, const engine::FieldReader& f) {
  if (engine::GameObject* node = f.Object("viewNode")) p.viewNode = &node->transform();
  if (engine::GameObject* node = f.Object("boxNode")) p.boxNode = &node->transform();
  if (engine::GameObject* node = f.Object("throwNode")) p.throwNode = &node->transform();
  p.au = f.Component<engine::AudioSource>("au");
  p.lineEff = f.Component<engine::ParticleSystem>("lineEff");
  p.lineShooting = ClipField(f, "lineShooting");
  p.lineShootOn = ClipField(f, "lineShootOn");
  p.ani = f.Component<aniState>("ani");
  f.Get("camView", p.camView);
}

}  // namespace

void RegisterPlayer() { engine::ComponentRegistry::Register<Player>("Player", ReadPlayer); }
