#pragma once
// The autoplay bot: a player that looks at the screen (BotEyes) and uses one finger
// (BotFinger), nothing else. Every frame it decides one small step:
//
//  - main page: skips ahead to the start level through the settings panel's next-level button
//    when asked to, then taps start;
//  - game-over panel: taps its continue button;
//  - playing, no box in hand: taps a roster entry whose box can be taken (an empty one first);
//  - an empty box: holds the finger down on the touch area (the capture beam) and drags to keep
//    the crosshair on the nearest wild monster of a kind it has not seen refused, until the
//    capture bar fills; a red cross teaches it that the kind cannot be caught;
//  - a filled box: holds, drags the crosshair onto the ground just short of the nearest enemy
//    and releases to throw.
//
// It waits for each panel's opening animation before pressing its buttons, as a person does,
// and moves the finger at most a hand's speed per frame.
#include "bot/BotEyes.h"
#include "bot/BotFinger.h"
#include "bot/BotPlayer.h"

#include <map>
#include <set>
#include <string>

namespace engine {
class PointerStream;
}

class AutoplayBot : public BotPlayer {
 public:
  /// `startLevel`: the 1-based level to play first. The hand sends through `finger`.
  AutoplayBot(BotFinger finger, int startLevel);

  /// One frame: look, then act (at most a few pointer events).
  void Act() override;

 private:
  enum class Aim { None, Capture, Throw };

  void OnMainPage(const BotView& v);
  void OnGameOver(const BotView& v);
  void OnPlaying(const BotView& v);
  void TakeABox(const BotView& v);
  void Capture(const BotView& v);
  void Throw(const BotView& v);
  /// Taps `where` over two frames (down now, up on the next call to Tap).
  void Tap(glm::vec2 where);
  /// Drags the crosshair toward `target` (finger already down); true once it is there.
  bool Steer(const BotView& v, glm::vec2 target, float tolerance);
  void LetGo();
  /// Where the finger goes down to bring the crosshair to `target`: off the touch area's
  /// middle, away from the target, so the drag toward it has room.
  glm::vec2 AimStart(const BotView& v, glm::vec2 target) const;

  /// ARENA_BOT_TRACE=1: one line on standard error whenever the bot changes what it does.
  void Trace(const std::string& what);

  BotEyes eyes_;
  bool trace_ = false;
  std::string lastTrace_;
  BotFinger finger_;
  int levelsToSkip_ = 0;
  int startLevel_ = 1;
  bool tapPending_ = false;
  int waitFrames_ = 0;
  Aim aim_ = Aim::None;
  std::string targetSpecies_;
  int aimFrames_ = 0;
  float lastFill_ = 0.0f;
  std::set<std::string> refused_;
  // Monsters the beam could not reach lately (something stood in the way), until a frame.
  std::map<int, int> blockedUntil_;
  int targetId_ = 0;
  int throwTargetId_ = 0;
  int stillFrames_ = 0;   // frames on target with the bar not moving
  float bestFill_ = 0.0f; // the fullest the bar got on this target
  bool barSeenEmpty_ = false;
  bool crossShown_ = false;
  bool throwPending_ = false;  // a throw whose outcome is not seen yet
  float throwShort_ = 40.0f;   // how far below an enemy's feet throws aim, in pixels
};
