#pragma once
// GameEvents: what the battle and the game core tell the rest of the game. The game context
// holds the one set (GameSet::instance().events); the battle emits, and the game manager and
// the interface subscribe and react (the game-over panel, the roster bar, life bars, the
// capture bar and the screen's feedback). No emitter knows who listens.
//
//   GameSet::instance().events.levelEnded.Subscribe(*this, [this](bool won) { ... });
//
// Every event is synchronous (engine::Event): the handlers run inside the emitting step, so
// the order of the steps around an emission stays as it was when the emitter called the
// interface itself. A component subscribes with itself as the subscriber, so its handlers end
// with it. Arguments that name scene objects are valid during the call only; keep a Ref.
#include "engine/core/Event.h"

#include <cstdint>

class Box;
class Map;
class Monster;

/// A blow that reached its target: a monster, or the player (target nullptr).
struct BlowLanded {
  Monster& attacker;
  Monster* target;     // nullptr: the player was hit
  std::int32_t power;  // the life it takes from a monster (0 for the player)
};

/// The capture beam, once per fixed step of the player.
struct BeamProgress {
  bool on;          // the beam is on (Player::canRay)
  Monster* target;  // the wild monster it rests on; nullptr: it rests on nothing
  float progress;   // the capture bar's fill: seconds on the target / 1.5, 0 off a target
};

struct GameEvents {
  // -- The level ----------------------------------------------------------------------------
  /// The level ended: true won (Map, after its last wave, before its monsters celebrate),
  /// false lost (Player::HitMe, at the first blow that reaches the player during play).
  engine::Event<bool> levelEnded;
  /// Map: the last enemy of wave `cleared` fell while more waves follow; emitted before the
  /// player's jump to the next wave starts (`map.levelIndex` is already the next one).
  engine::Event<Map&, std::int32_t> waveCleared;
  /// GameManager::SetMapState: a new map was built and Init (its first wave is out).
  engine::Event<Map&> mapBuilt;

  // -- The fight ----------------------------------------------------------------------------
  /// Monster: a blow landed (the attack clip's hit event, target still within reach), after
  /// the target took it (a monster may have fallen by then; a blow on the player has already
  /// ended the level) and before the hit effect spawns.
  engine::Event<const BlowLanded&> blowLanded;
  /// Monster::SetConfig: a monster was configured for its side (index -1 enemy, else the
  /// roster slot) and its life is full. The interface gives it its life bar here.
  engine::Event<Monster&> monsterConfigured;
  /// Monster::SetLifeBar: the monster's life changed and it still stands (life / maxLife).
  engine::Event<Monster&> monsterHurt;
  /// Monster::Die: the monster went down (Hide: caught, its object is deactivated), after its
  /// life bar went and before its map or the roster react.
  engine::Event<Monster&, bool> monsterFell;
  /// Map::ReviveMonster: a fallen player's monster was taken off the field by a revive; its
  /// slot's box can be taken again.
  engine::Event<Monster&> monsterRevived;
  /// The roster or the field changed so that the roster bar shows something else: a capture,
  /// a landing, a player's monster falling, the monsters recalled at a wave change. The game
  /// manager rebuilds the bar in play mode.
  engine::Event<> rosterChanged;

  // -- The player ---------------------------------------------------------------------------
  /// Player::HitMe: a blow reached the player during play, just before levelEnded(false).
  engine::Event<> playerHit;
  /// Player: the capture beam switched on (canRay false -> true) / off (true -> false).
  engine::Event<> beamStarted;
  engine::Event<> beamStopped;
  /// Player::FixedUpdate, every fixed step, on or off: what the beam rests on and the bar fill.
  engine::Event<const BeamProgress&> beamProgress;
  /// Player: a capture attempt caught `monster` into roster slot `slot`; emitted after the
  /// new filled box is in the hand and saved, before the monster is hidden and leaves its map.
  engine::Event<Monster&, std::int32_t> captureMade;
  /// Player: a capture attempt on a type that cannot be caught; the monster is untouched.
  engine::Event<Monster&> captureRefused;

  // -- Advertisements -----------------------------------------------------------------------
  /// GameSet::PlayVideoAD: a rewarded advertisement could not be shown (the game manager
  /// shows the "ADNotReady" toast).
  engine::Event<> rewardAdUnavailable;

  // -- The box ------------------------------------------------------------------------------
  /// Player::TakeBox: a new box of its slot is in the hand (a start, a catch, a roster tap, the
  /// recall at a wave change), after its SetState.
  engine::Event<Box&> boxTaken;
  /// Box::ThrowIt: the box left the hand (its body is dynamic and pushed).
  engine::Event<Box&> boxThrown;
  /// Box: the box landed on the ground and released `released` at the ray's hit point; the box
  /// is destroyed (end of frame) and the hand is empty.
  engine::Event<Box&, Monster&> boxLanded;
  /// Box::BackToPlayer: the box is back in the hand (its 0.3-s jump completed).
  engine::Event<Box&> boxReturned;
};
