#pragma once
// The game-manager services the battle reaches, each read through GameSet and empty (nullptr)
// when there is none: a test world or a scene without that part simply skips the call.
#include <string>

class GameManager;
class GameOverUI;
class GameUI;
class Map;
class MonsterBarUI;
class Player;
class UI;
struct MonsterConfig;
namespace engine {
class Transform;
}

namespace battle {

GameManager* Manager();
Map* CurrentMap();
Player* CurrentPlayer();
UI* GameOverPanel();
GameUI* GamePanel();
/// Rebuilds the roster bar in play mode (SetUIState(false)).
void RefreshRosterBar();
/// The data asset's monster type `id`, or nullptr.
const MonsterConfig* MonsterType(const std::string& id);

}  // namespace battle
