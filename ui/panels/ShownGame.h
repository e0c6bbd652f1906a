#pragma once
// What the interface shows: the map and the player of the level on screen, as the game manager
// holds them; nullptr before the scene has them. For components that only show things.
class Map;
class Player;

Map* ShownMap();
Player* ShownPlayer();
