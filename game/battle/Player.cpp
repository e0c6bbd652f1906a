/*
 * Turns drags and finger presses into aiming, a capture beam and throws of the held box. DealTouch
 * sets canRay and the effects; FixedUpdate reads canRay at every fixed step, casts the ray, runs
 * timer and calls CaptureAttempt once the time is full. A throw is indirect: DealTouch sets the
 * animator trigger, and ThrowAction runs when the relay calls back. TakeBox replaces usingBox,
 * which the touch, throw and capture paths share; until a box is taken, a press only switches the
 * beam off.
 */
#include "game/battle/Player.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/tween/DOTween.h"
#include "game/battle/Box.h"
#include "game/battle/CaptureShrink.h"
#include "game/battle/MainCamera.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "game/core/aniState.h"

#include <algorithm>

namespace {

constexpr float kZoomIn = 55.0f;
constexpr float kZoomOut = 75.0f;
constexpr float kZoomTime = 0.3f;
constexpr float kPulseEvery = 0.2f;
constexpr float kAimLimit = 60.0f;
// Degrees of turn per unit of drag: a drag of 100 turns the view by 10 degrees.
constexpr float kDragScale = 0.1f;

const int kState = engine::Animator::StringToHash("state");
const int kThrow = engine::Animator::StringToHash("throw");

void CameraShake(bool can) {
  if (GameManager* manager = GameSet::instance().gameManager.get()) manager->CameraShake(can);
}

// Prefers the animator the relay names and falls back to one on the relay's own object; callers
// must test for null.
engine::Animator* AnimatorOf(const engine::Ref<aniState>& relay) {
  aniState* a = relay.get();
  if (!a) return nullptr;
  if (engine::Animator* animator = a->anitor.get()) return animator;
  return a->GetComponent<engine::Animator>();
}

// The screen point of the crosshair; the screen centre without one.
glm::vec3 CrosshairPoint(const engine::Camera& cam, const engine::Transform* crosshair) {
  if (crosshair) {
    const glm::vec3 p = crosshair->position();
    return {p.x, p.y, 0.0f};
  }
  return {cam.pixelWidth() * 0.5f, cam.pixelHeight() * 0.5f, 0.0f};
}

}  // namespace

// Maps angles above 180 to their negative equals, so the clamp in DealDrag works around zero: 350
// becomes -10 and is kept, where the raw 350 would be clamped to 60.
float Player::CheckAngle(float value) { return value > 180.0f ? value - 360.0f : value; }

void Player::DealDrag(glm::vec2 drag) {
  if (isDie || !viewNode) return;
  const glm::vec3 e = viewNode->localEulerAngles();
  const float pitch = std::clamp(CheckAngle(e.x - kDragScale * drag.y), -kAimLimit, kAimLimit);
  const float yaw = std::clamp(CheckAngle(e.y + kDragScale * drag.x), -kAimLimit, kAimLimit);
  viewNode->SetLocalEulerAngles({pitch, yaw, 0.0f});
}

// The old tween is killed first, or a zoom in and a zoom out would both write fieldOfView.
// SetTarget is what lets the next Kill find this one, and the new tween starts from the current
// value, so a reversal halfway does not jump. The lambdas test their Ref because the camera may go
// before the tween ends.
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

void Player::SetBeam(bool on) {
  // DealTouch calls this on presses that change nothing; without this test each of them would emit
  // an event.
  if (canRay == on) return;
  canRay = on;
  GameEvents& events = GameSet::instance().events;
  if (on)
    events.beamStarted.Emit();
  else
    events.beamStopped.Emit();
}

void Player::DealTouch(bool isOn) {
  Box* box = usingBox.get();
  if (!box) {
    SetBeam(false);
    StopBeamEffect();
    return;
  }
  if (box->monsterID.empty()) {
    if (isOn) {
      touchIsOn = true;
      SetBeam(true);
      if (box->isThrowing) return;
      Zoom(kZoomIn);
      CameraShake(true);
      if (lineEff) lineEff->Play();
      PlayBeamClip(lineShooting);
    } else {
      touchIsOn = false;
      SetBeam(false);
      Zoom(kZoomOut);
      CameraShake(false);
      StopBeamEffect();
      StopAudio();
    }
    return;
  }
  // CaptureAttempt fills the box while the finger is still down. The release that follows is
  // swallowed here, or it would throw the monster just caught.
  if (skipTouch) {
    touchIsOn = isOn;
    skipTouch = false;
    return;
  }
  if (isOn) {
    touchIsOn = true;
    SetBeam(false);
    box->SetShake(true);
    if (box->isThrowing) return;
    Zoom(kZoomIn);
    CameraShake(true);
    StopBeamEffect();
    StopAudio();
    return;
  }
  touchIsOn = false;
  SetBeam(false);
  if (!box->isThrowing) {
    if (ani) {
      // The box leaves when the relay calls AniCall, not at the release of the finger. The
      // callback holds a Ref, as the player may be gone by then.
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
  // A skip left over from a capture would swallow the next press on the filled box.
  skipTouch = false;
  if (Box* box = usingBox.get()) box->SetShake(false);
  Zoom(kZoomOut);
  CameraShake(false);
  StopBeamEffect();
  StopAudio();
}

void Player::ThrowAction() {
  if (Box* box = usingBox.get(); box && viewNode) {
    if (!box->isThrowing) ++tally.throws;
    box->ThrowIt(viewNode->forward());
  }
}

void Player::TakeBox(const std::string& id, std::int32_t index) {
  if (!boxNode) return;
  // A box still away from the hand (thrown, not yet landed) goes with the hand's old box.
  if (Box* away = usingBox.get(); away && away->transform().parent() != boxNode.get())
    engine::Destroy(&away->gameObject());
  engine::DestroyChildren(*boxNode);
  // Cleared before the early returns below, so a failed take leaves the hand empty rather than
  // pointing at the old box.
  usingBox.reset();
  const Matter* matter = GameSet::instance().matter.get();
  if (!matter || !matter->box) return;
  engine::GameObject* copy = engine::Instantiate(*matter->box, boxNode.get());
  copy->transform().SetLocalPosition(glm::vec3(0.0f));
  copy->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  usingBox = copy->GetComponent<Box>();
  if (!usingBox) return;
  // The owner and the state are set before boxTaken goes out, so listeners see a finished box.
  usingBox->player = this;
  usingBox->SetState(id, index);
  GameSet::instance().events.boxTaken.Emit(*usingBox);
}

void Player::HitMe() {
  // The first blow ends the level; later ones, and blows between levels, change nothing.
  if (!GameSet::instance().canFight) return;
  GameEvents& events = GameSet::instance().events;
  events.playerHit.Emit();
  events.levelEnded.Emit(false);
}

// Ends the beam whatever the outcome, so after a refusal the player must press again and hold for
// the full time.
void Player::CaptureAttempt(Monster& m) {
  timer = 0.0f;
  Zoom(kZoomOut);
  CameraShake(false);
  StopBeamEffect();
  SetBeam(false);
  GameSet& game = GameSet::instance();
  const Matter* matter = game.matter.get();
  const MonsterConfig* type = game.GetMonsterData(m.monsterID);
  if (matter) PlayGameAudio(matter->flashDoneAudio);
  if (!type) return;
  if (type->kind == MonsterKind::Enemy) {
    engine::Log::Info("不能捕捉");
    if (matter) PlayGameAudio(matter->takeFalseAudio);
    game.events.captureRefused.Emit(m);
    return;
  }
  skipTouch = true;
  // Read before TakeBox replaces usingBox. A slot outside the roster leaves the roster unwritten,
  // but the hand still gets the filled box.
  const std::int32_t slot = usingBox ? usingBox->index : 0;
  if (slot >= 0 && static_cast<std::size_t>(slot) < game.userData.allMonster.size())
    game.userData.allMonster[static_cast<std::size_t>(slot)].id = m.monsterID;
  const std::string caught = m.monsterID;
  TakeBox(caught, slot);
  ++tally.captures;
  // The order matters from here: the roster entry is already written when the data is saved,
  // CaptureShrink gets the monster before Die and the new box as its goal, and rosterChanged
  // follows the removal from the map.
  game.SaveUserData();
  game.events.captureMade.Emit(m, slot);
  CaptureShrink::Show(m, usingBox ? &usingBox->transform() : nullptr);
  m.Die(true);
  if (Map* on = m.map.get()) on->RemoveEnemyMonster(&m);
  game.events.rosterChanged.Emit();
  if (matter) PlayGameAudio(matter->takeTueAudio);
}

void Player::SetAnimatorState() {
  Box* box = usingBox.get();
  if (engine::Animator* a = AnimatorOf(ani)) a->SetFloat(kState, box && !box->isThrowing ? 1.0f : 0.0f);
}

void Player::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  Monster* beamOn = nullptr;  // the wild monster the beam rests on this step
  if (canRay) {
    // The timer must fall below zero before a pulse, so pulses come slightly more than kPulseEvery
    // apart. It keeps its value while the beam is off.
    if (shakeTimer < 0.0f) {
      shakeTimer = kPulseEvery;
      GameSet::instance().Shake(AllShake::lit);
    } else {
      shakeTimer -= dt;
    }
    Monster* wild = nullptr;
    if (engine::Camera* cam = battle::MainCamera()) {
      engine::RaycastHit hit;
      if (engine::Physics::Raycast(cam->ScreenPointToRay(CrosshairPoint(*cam, crosshair.get())), hit, engine::Physics::Infinity,
                                   engine::Physics::DefaultRaycastLayers)) {
        engine::Collider* c = hit.collider.get();
        if (c && c->CompareTag("Monster"))
          if (Monster* m = c->GetComponent<Monster>(); m && m->index == -1) wild = m;
      }
    }
    beamOn = wild;
    if (wild) {
      // Starts the clip only when it is not already the one playing; a restart at every step would
      // never get past its first moment.
      if (au && (!au->isPlaying() || au->clip != lineShootOn)) PlayBeamClip(lineShootOn);
      timer += dt;
      if (timer >= kCaptureTime) CaptureAttempt(*wild);
    } else {
      if (au && (!au->isPlaying() || au->clip != lineShooting)) PlayBeamClip(lineShooting);
      // Time on target does not add up across gaps: one step off a wild monster starts the count
      // again.
      timer = 0.0f;
    }
  } else {
    // With the beam off, anything playing on this source is stopped at the next step.
    if (au && au->isPlaying()) au->Stop();
    timer = 0.0f;
  }
  SetAnimatorState();
  if (au) au->SetVolume(GameSet::instance().userData.setData.music ? 1.0f : 0.0f);
  // A timer of 0.75 s gives a fill of 0.5. In the step of a capture attempt this sends canRay
  // false and fill 0, yet still names the monster, because CaptureAttempt has reset the first two.
  GameSet::instance().events.beamProgress.Emit(BeamProgress{canRay, beamOn, timer / kCaptureTime});
}

namespace {

// usingBox, crosshair and map are not read from the data; they are set at run time.
void ReadPlayer(Player& p, const engine::FieldReader& f) {
  p.viewNode = f.Node("viewNode");
  p.boxNode = f.Node("boxNode");
  p.throwNode = f.Node("throwNode");
  p.au = f.Component<engine::AudioSource>("au");
  p.lineEff = f.Component<engine::ParticleSystem>("lineEff");
  p.lineShooting = f.Resource<engine::AudioClip>("lineShooting");
  p.lineShootOn = f.Resource<engine::AudioClip>("lineShootOn");
  p.ani = f.Component<aniState>("ani");
  f.Get("camView", p.camView);
}

}  // namespace

void RegisterPlayer() { engine::ComponentRegistry::Register<Player>("Player", ReadPlayer); }
