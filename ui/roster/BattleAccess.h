#pragma once
// The few battle operations the roster bar uses, in one place: the player, the current map,
// the player-side monsters on it and the box in hand, each read through the game manager and
// empty when there is none (between levels, before the scene has a map).
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

class Box;
class Map;
class Monster;
class Player;

namespace battle_access {

Player* CurrentPlayer();
Map* CurrentMap();
/// The box in the player's hand, or nullptr.
Box* BoxInHand();
bool BoxInHandIs(const std::string& monsterID, std::int32_t index);
bool BoxInHandIsFlying();
/// The first player-side monster on the current map with this type and slot, or nullptr.
Monster* FindPlayerMonster(const std::string& monsterID, std::int32_t index);
bool IsFallen(const Monster& monster);
/// Player::TakeBox on the current player (nothing without one).
void TakeBox(const std::string& monsterID, std::int32_t index);
engine::Ref<Monster> RefTo(Monster& monster);
/// Takes the monster off the map's player-side list.
void RemovePlayerMonster(Monster& monster);
/// The revive of a fallen monster: Map::ReviveMonster on the current map.
void Revive(Monster& monster);
/// Removes its life bar, takes it off the list and destroys its object.
void RecallIntoBox(Monster& monster);

}  // namespace battle_access
