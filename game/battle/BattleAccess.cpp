
/*
 * Null-checked shortcuts from battle code to what GameSet holds, plus a camera look-up kept for
 * one frame.
 */
#include "game/battle/BattleAccess.h"

#include "engine/core/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/battle/Map.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"

namespace battle {

GameManager* Manager() { return GameSet::instance().gameManager.get(); }

Map* CurrentMap() {
  GameManager* m = Manager();
  return m ? m->nowMap.get() : nullptr;
}

Player* CurrentPlayer() {
  GameManager* m = Manager();
  return m ? m->player.get() : nullptr;
}

engine::Camera* MainCamera() {
  static engine::Ref<engine::Camera> cached;
  static int frame = -1;
  // Looks again when the frame number has changed or the cached camera is gone. While there is no
  // camera the cache stays empty, so every call repeats the look-up.
  if (frame != engine::Time::frameCount() || !cached) {
    cached = engine::Camera::main();
    frame = engine::Time::frameCount();
  }
  return cached.get();
}

const MonsterConfig* MonsterType(const std::string& id) {
  const Matter* matter = GameSet::instance().matter.get();
  return matter ? matter->GetMonsterData(id) : nullptr;
}

}  // namespace battle
