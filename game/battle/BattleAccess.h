#pragma once
// The game-manager services the battle reaches, each read through GameSet and empty (nullptr)
// when there is none: a test world or a scene without that part simply skips the call.
#include <string>

class GameManager;
class Map;
class Player;
struct MonsterConfig;
namespace engine {
class Camera;
class Transform;
}

namespace battle {

GameManager* Manager();
Map* CurrentMap();
Player* CurrentPlayer();
/// engine::Camera::main(), looked up once per frame: the look-up walks every component of the
/// scene, and every monster's life bar asks for it every frame.
engine::Camera* MainCamera();
/// The data asset's monster type `id`, or nullptr.
const MonsterConfig* MonsterType(const std::string& id);

}  // namespace battle
