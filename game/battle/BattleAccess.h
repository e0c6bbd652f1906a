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
class Camera;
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
/// engine::Camera::main(), looked up once per frame: the look-up walks every component of the
/// scene, and every monster's life bar asks for it every frame.
engine::Camera* MainCamera();
/// The data asset's monster type `id`, or nullptr.
const MonsterConfig* MonsterType(const std::string& id);

}  // namespace battle
