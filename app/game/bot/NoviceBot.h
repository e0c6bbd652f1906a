#pragma once
// The novice bot: a first-time player, for measuring how hard a level is. It sees what the
// expert bot sees (BotEyes) and uses the same one finger (BotFinger), but plays the way a
// newcomer does, by the hints' logic and nothing learnt:
//
//  - empty box: hold and drag the crosshair onto the nearest monster marked wild, until the
//    capture bar fills (the hint "drag to aim");
//  - a catch: the finger that made it comes up (that lift throws nothing), then presses again,
//    drags onto the ground just in front of the nearest enemy and lets go (the hint "press and
//    release to throw"); one marked enemy first, else anything on the other side;
//  - empty hand: taps a roster entry whose box waits with a monster inside, else an empty one
//    (the hint that points at the roster); an empty box with nothing wild in sight is changed
//    for a filled one the same way.
//
// Like a person it is slow and unsteady: each new thing it decides to do starts after a
// reaction time of 0.3 to 0.5 s, the finger moves at most kMaxDragPerFrame pixels a frame and
// covers only part of the remaining way, and the aim wobbles round the point it wants. It never
// remembers a kind that refused the beam, adapts its throws, or weighs the danger of an
// enemy that comes near; nor does it revive fallen monsters. Its choices are drawn from its
// own generator, seeded by the session's seed, so a seed gives the same game every time.
#include "bot/BotEyes.h"
#include "bot/BotFinger.h"
#include "bot/BotPlayer.h"

#include <random>

class NoviceBot : public BotPlayer {
 public:
  /// `startLevel`: the 1-based level to play first. `seed` seeds the bot's own randomness.
  NoviceBot(BotFinger finger, int startLevel, unsigned seed);

  void Act() override;

  /// Hand speed: the most the finger moves in one frame, in pixels (about 600 px/s at 60 fps).
  static constexpr float kMaxDragPerFrame = 10.0f;

 private:
  enum class Intent { Idle, Tap, Catch, Throw };
  struct Plan {
    Intent intent = Intent::Idle;
    int targetId = 0;      // the monster to catch or throw at
    glm::vec2 tapAt{0.0f};  // Tap: where
    bool operator==(const Plan& o) const { return intent == o.intent && targetId == o.targetId && tapAt == o.tapAt; }
  };

  /// What a newcomer wants to do on this screen, ignoring how long it takes to react.
  Plan Want(const BotView& v) const;
  Plan WantWhilePlaying(const BotView& v) const;
  /// Carries out the current plan for one frame.
  void Do(const BotView& v);
  void DoAim(const BotView& v, const SeenMonster& target);
  /// Drags toward putting the crosshair on `point`; true when it is within `tolerance`.
  bool Drag(const BotView& v, glm::vec2 point, float tolerance);
  glm::vec2 Wobble() const;
  /// ARENA_BOT_TRACE=1: one line on standard error for each new plan.
  void Trace(const BotView& v) const;
  float Uniform(float low, float high);

  BotEyes eyes_;
  bool trace_ = false;
  BotFinger finger_;
  std::mt19937 random_;
  int startLevel_ = 1;
  Plan plan_;          // what it is doing
  Plan next_;          // what it has seen it should do, once it has reacted
  float reactLeft_ = 0.0f;
  float time_ = 0.0f;  // seconds the bot has played, for the wobble
  glm::vec2 wobblePhase_{0.0f};
  glm::vec2 aimBias_{0.0f};  // this aim's own error, drawn when it starts
  bool tapDown_ = false;
  bool aimPressed_ = false;  // the finger went down for this plan
  int steadyFrames_ = 0;     // frames a throw's aim has been close enough
};
