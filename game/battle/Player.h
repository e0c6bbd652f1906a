#pragma once
// Player: stands at the current wave's position, aims with drags and holds one capture box.
// The game panel's touch area delivers finger down/up as DealTouch and movement as DealDrag.
//
//   { "type": "Player", "viewNode": {"ref": "View"}, "boxNode": {"ref": "View/Hand"},
//     "throwNode": {"ref": "View/ThrowFrom"},
//     "au": {"ref": "Beam"}, "lineEff": {"ref": "View/Hand/Beam"},
//     "lineShooting": {"resource": "sounds/line_shooting"},
//     "lineShootOn": {"resource": "sounds/line_shoot_on"}, "ani": {"ref": ""} }
//
// The main camera sits in viewNode, so the crosshair looks along it. A thrown box leaves from
// throwNode (position, rotation and scale), not from where the hand held it: the hand may draw
// the held box small in a corner of the screen, and throws still start, and land, where the
// throw node says. Without a throw node a box leaves from the hand. The player's animator has
// the float "state" (1 while a box is held and not thrown) and the trigger "throw", whose clip
// fires the release event through `ani`.
//
// With an empty box a finger down switches the capture beam on: every fixed step a ray from the
// main camera through the screen point of `crosshair` (the screen centre while the game panel
// has set none; every layer but "Ignore Raycast") looks for a collider
// tagged "Monster" of a wild monster (index -1); 1.5 s on one makes a capture attempt. A type of
// kind Enemy is refused; a Pocket is caught: written into the box's roster slot, saved, and the
// hand gets a filled box of that slot. With a filled box a finger down makes the box tremble and
// the finger up throws it along viewNode's forward. A haptic pulse fires about every 0.2 s while
// the beam is on.
//
// What the player does is told through GameSet's events (GameEvents.h): beamStarted and
// beamStopped whenever canRay changes, beamProgress every fixed step (what the beam rests on
// and the capture bar's fill), captureMade / captureRefused, rosterChanged after a catch, and
// playerHit then levelEnded(false) from HitMe.
//
// HitMe ends the level as lost, once: a blow that reaches the player while no level is being
// played (monsters may not fight) does nothing. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
class Transform;
}  // namespace engine
class aniState;
class Box;
class Map;
class Monster;

class Player : public engine::Behaviour {
 public:
  /// Seconds the beam must rest on a wild monster to catch it.
  static constexpr float kCaptureTime = 1.5f;

  engine::Ref<engine::Transform> viewNode;
  engine::Ref<engine::Transform> boxNode;
  engine::Ref<engine::Transform> throwNode;  // where a thrown box starts; the hand when unset
  engine::Ref<engine::AudioSource> au;
  engine::Ref<Box> usingBox;
  engine::Ref<engine::Transform> crosshair;  // the beam aims through its screen point; set by the game panel
  engine::Ref<Map> map;                      // the map it plays on; set by Map::Init
  engine::Ref<engine::ParticleSystem> lineEff;
  std::shared_ptr<engine::AudioClip> lineShooting;
  std::shared_ptr<engine::AudioClip> lineShootOn;
  engine::Ref<aniState> ani;
  bool isDie = false;
  bool touchIsOn = false;
  bool skipTouch = false;
  bool canRay = false;
  float timer = 0.0f;
  float shakeTimer = 0.0f;
  float camView = 60.0f;

  /// What the player did in the level being played, for the game-over panel's report. A new
  /// tally starts with every level (GameManager::StartGame).
  struct Tally {
    int captures = 0;
    int throws = 0;
    float startTime = 0.0f;  // game time of the start
  };
  Tally tally;

  void DealDrag(glm::vec2 drag);
  static float CheckAngle(float value);
  void DealTouch(bool isOn);
  /// The finger was taken away by the system (the game went to the background): the touch
  /// ends as a release would end it (beam off, box still, view back), but nothing is thrown.
  void CancelTouch();
  void TakeBox(const std::string& id, std::int32_t index);
  void HitMe();

  void FixedUpdate() override;

 private:
  /// canRay, with beamStarted/beamStopped on a change.
  void SetBeam(bool on);
  void Zoom(float fieldOfView);
  void StopBeamEffect();
  void PlayBeamClip(const std::shared_ptr<engine::AudioClip>& clip);
  void StopAudio();
  void CaptureAttempt(Monster& m);
  void ThrowAction();
  void SetAnimatorState();
};

void RegisterPlayer();
