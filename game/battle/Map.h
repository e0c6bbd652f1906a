#pragma once
// Map: the level's arena. It sits on the root of a map template (spawned by the game manager
// under its map holder, then Init at once), knows the level's waves and keeps the lists of the
// monsters on the field.
//
//   { "type": "Map", "monsterNode": {"ref": "Monsters"}, "allLevelPart": [ ...waves... ] }
//
// The waves' shape is game/core/WaveShape.h's (read through ReadWaveShape); their paths name
// objects below the map's own object ("" is the map itself), and a path that names nothing or
// a wave not of that shape refuses the template.
//
// Init() makes the map the player's (`player`, set by the game manager when it builds the map),
// puts the player at wave 0's playerPos (its aim, viewNode, straight ahead) and spawns wave 0:
// each spawn point in list order becomes an enemy (index -1) at the point's world pose. When
// every enemy is down, NextPart() jumps the player to the next wave's position (power 10, 1 jump, 2 s, turning to
// the node's rotation in 2 s); when the turn completes the new wave spawns and every living
// player's monster is recalled into its box (the hand ends up holding the box of the one
// released last). After the last wave the level is won: levelEnded(true) is emitted (the game
// manager opens the game-over panel as won) and the living player's monsters celebrate. Once the level has ended (won, or lost: monsters may
// no longer fight) NextPart does nothing.
//
// Events (GameEvents): waveCleared as the next wave begins, levelEnded(true) after the last,
// rosterChanged once the monsters are recalled at a wave change, monsterRevived.
//
// Destroying the map removes every listed monster and its life bar (the bars live on the
// interface layer, not under the map). Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Matter.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Transform;
}
class Monster;
class Player;

class Map : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Monster>> allPlayerMonster;  // release order; fallen ones stay
  std::vector<engine::Ref<Monster>> allEnemyMonster;   // spawn order; fallen ones stay
  std::vector<AllLevelPartConfig> allLevelPart;        // the waves, in play order
  engine::Ref<engine::Transform> monsterNode;          // parent of every monster on this map
  std::int32_t levelIndex = 0;                          // the current wave
  engine::Ref<Player> player;  // who plays on this map; given by whoever builds it, before Init

  /// Makes this the player's map and places it at the first wave, whose enemies spawn.
  void Init();
  /// Spawns a monster of `type` on this map: a copy of its template under monsterNode at
  /// `position` (turned to `rotation` when given, else as the template has it), listed on its
  /// side (index -1: an enemy, else the player's, of that roster slot), told its map, then
  /// SetConfig(type, index). nullptr when the type has no template with a Monster.
  Monster* SpawnMonster(const MonsterConfig& type, std::int32_t index, glm::vec3 position,
                        std::optional<glm::quat> rotation = std::nullopt);
  void AddPlayerMonster(Monster* m);
  /// Removes the first occurrence; a monster that is not listed changes nothing.
  void RemovePlayerMonster(Monster* m);
  void AddEnemyMonster(Monster* m);
  /// Removes the first occurrence, then checks whether the wave is over.
  void RemoveEnemyMonster(Monster* m);
  /// A revive of the fallen player's monster `m`: it leaves the player's list (so its slot's
  /// box can be taken again) and monsterRevived is emitted.
  void ReviveMonster(Monster& m);
  /// Recalls the living player's monster `m` into its box: its life bar goes, it leaves the
  /// list, the player takes its slot's box, and its object is destroyed.
  void RecallMonster(Monster& m);
  /// Living enemies with no monster to fight that stand within their reach of the player
  /// while monsters may fight: the ones whose next blow ends the level.
  int EnemiesAtThePlayer() const;
  /// NextPart when no listed enemy is alive.
  void CheckCanNextLevel();
  void NextPart();

  void OnDestroy() override;

 private:
  void SpawnWave();
  void OnPlayerArrived();
};

void RegisterMap();
