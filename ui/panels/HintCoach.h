#pragma once
// HintCoach (on the play screen's hint plate, next to its CanvasGroup): one short hint at a
// time, answering what the player just did, fading out when done and in when the next is
// needed. It listens to the game's events and to the touch area's drags; it changes nothing
// in the game.
//
//   hint        when                                                 done (counted) when
//   Throw       a catch put a filled box in the hand (and while it   the box is thrown
//               flies back to the hand after a miss)
//   TapSlot     a box landed, the hand is empty and a slot holds a   a box is taken while the
//               monster waiting in its box (the hand points at it)   hand is empty
//   DragToAim   the beam has rested on nothing for `idleBeam` s      the finger drags
//   FirstCatch  level 1 of a player who never caught anything: the   a catch
//               hand points at the nearest wild monster
//
// The first that applies in that order shows. Each stops for good once its action was done
// twice (FirstCatch: once), counted in the preferences ("Hint.Throw", "Hint.TapSlot",
// "Hint.Drag", "Hint.Catch"), so a returning player is not taught again. The plate sits high
// on the screen; the hand is placed clear of the crosshair.
//
//   { "type": "HintCoach", "label": {"ref": ".../Hints/Text"}, "hand": {"ref": ".../Hand"},
//     "touchArea": {"ref": ".../TouchArea"}, "crosshair": {"ref": ".../Crosshair"} }
//
// The hand is drawn pointing up; the coach turns it toward what it points at.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class HintCoach : public engine::Behaviour {
 public:
  enum class Hint { None, Throw, TapSlot, DragToAim, FirstCatch };

  engine::Ref<engine::Text> label;
  engine::Ref<engine::Transform> hand;
  engine::Ref<engine::GameObject> touchArea;
  engine::Ref<engine::Transform> crosshair;
  float idleBeam = 0.9f;   // seconds on nothing before "drag to aim"
  float fadeTime = 0.25f;  // seconds to fade in or out

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  /// The hint that applies now (None: none).
  Hint Wanted() const;
  Hint Shown() const { return shown_; }
  /// How often the player has done the action that ends `hint`, as remembered.
  static int Done(Hint hint);
  /// The preference key that counts it.
  static const char* PrefKey(Hint hint);

 private:
  static void Count(Hint hint);
  /// Where the hand points now for `hint` (screen pixels), if anywhere.
  std::optional<glm::vec2> Target(Hint hint) const;
  void PlaceHand(Hint hint);

  Hint shown_ = Hint::None;
  float beamIdle_ = 0.0f;
  bool wantDrag_ = false;
  bool holdingCatch_ = false;
  bool handEmpty_ = false;
};

/// The localisation term of a hint's text.
std::string HintTerm(HintCoach::Hint hint);
