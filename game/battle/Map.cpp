/*
 * Runs a level as a chain of waves. Spawning fills the two monster lists, CheckCanNextLevel looks
 * for a living enemy, and NextPart either sends the player on to the next wave's position or ends
 * the level. The next wave's enemies do not exist until OnPlayerArrived, which runs when the
 * player's turn completes. Fallen monsters can stay listed, so code that walks the lists tests
 * isDie, and loops that may change a list walk a copy of it.
 */
#include "game/battle/Map.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameSet.h"
#include "game/core/WaveShape.h"

#include <algorithm>

namespace {

constexpr float kJumpPower = 10.0f;
// Shared by the jump and the turn, so both end together although only the turn's completion brings
// in the wave.
constexpr float kJumpTime = 2.0f;

// Erasing from the vector keeps the others in order, which decides between equally near targets in
// Monster.cpp.
void EraseFirst(std::vector<engine::Ref<Monster>>& list, Monster* m) {
  auto it = std::find_if(list.begin(), list.end(), [m](const engine::Ref<Monster>& r) { return r.get() == m; });
  if (it != list.end()) list.erase(it);
}

// An empty reference counts as not alive, so a destroyed monster cannot hold up the wave.
bool Alive(const engine::Ref<Monster>& m) { return m && !m->isDie; }

}  // namespace

void Map::Init() {
  levelIndex = 0;
  // Clearing drops the references only; no monster object is destroyed here.
  allPlayerMonster.clear();
  allEnemyMonster.clear();
  if (Player* p = player.get()) {
    p->map = this;
    // A new level starts looking where its first wave's pose looks, not where the last level's
    // drags left the aim.
    if (engine::Transform* view = p->viewNode.get()) view->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  // SpawnWave indexes allLevelPart without a check, so a map with no waves must stop here.
  if (allLevelPart.empty()) return;
  // Without a position in the wave the player stays where it is, and the enemies spawn all the
  // same.
  if (engine::Transform* at = allLevelPart[0].playerPos.get(); player && at) {
    player->transform().SetPosition(at->position());
    player->transform().SetRotation(at->rotation());
  }
  SpawnWave();
}

Monster* Map::SpawnMonster(const MonsterConfig& type, std::int32_t index, glm::vec3 position,
                           std::optional<glm::quat> rotation) {
  if (!type.monster) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*type.monster, monsterNode.get());
  Monster* monster = copy->GetComponent<Monster>();
  if (!monster) return nullptr;
  if (index == -1)
    AddEnemyMonster(monster);
  else
    AddPlayerMonster(monster);
  monster->map = this;
  copy->transform().SetPosition(position);
  if (rotation) copy->transform().SetRotation(*rotation);
  // Comes last because SetConfig emits monsterConfigured: its listeners find the monster already
  // listed, placed and told its map.
  monster->SetConfig(type, index);
  return monster;
}

void Map::SpawnWave() {
  // levelIndex must name an existing wave, as the index is not checked here.
  const AllLevelPartConfig& wave = allLevelPart[static_cast<std::size_t>(levelIndex)];
  for (const LevelPartConfig& point : wave.all) {
    const MonsterConfig* type = GameSet::instance().GetMonsterData(point.monsterID);
    if (!type || !point.pos) continue;  // not authored (see the content check)
    SpawnMonster(*type, -1, point.pos->position(), point.pos->rotation());
  }
}

void Map::AddPlayerMonster(Monster* m) { allPlayerMonster.emplace_back(m); }

void Map::RemovePlayerMonster(Monster* m) { EraseFirst(allPlayerMonster, m); }

void Map::AddEnemyMonster(Monster* m) { allEnemyMonster.emplace_back(m); }

void Map::RemoveEnemyMonster(Monster* m) {
  EraseFirst(allEnemyMonster, m);
  // Monster::Die(true) makes no wave check of its own, so an enemy that was hidden is accounted
  // for when it is taken off the list here.
  CheckCanNextLevel();
}

void Map::CheckCanNextLevel() {
  // An empty list passes too: no enemy left and only fallen ones left mean the same.
  if (std::none_of(allEnemyMonster.begin(), allEnemyMonster.end(), Alive)) NextPart();
}

void Map::NextPart() {
  const auto waves = static_cast<std::int32_t>(allLevelPart.size());
  // A level that has ended (won already, or lost: monsters may no longer fight) is not moved
  // on or ended again, e.g. by a catch the beam completes after the lost panel opened.
  if (levelIndex >= waves || !GameSet::instance().canFight) return;
  // With three waves the index goes 0, 1, 2 and then 3; at 3 the level is won, and the test above
  // turns later calls away.
  ++levelIndex;
  if (levelIndex < waves) {
    // The event carries the wave just finished: going from 0 to 1 it says 0.
    GameSet::instance().events.waveCleared.Emit(*this, levelIndex - 1);
    engine::Transform* at = allLevelPart[static_cast<std::size_t>(levelIndex)].playerPos.get();
    // With nobody to move or nowhere to go there is no tween to wait for, so the arrival follows
    // at once.
    if (!player || !at) {
      OnPlayerArrived();
      return;
    }
    engine::Transform& body = player->transform();
    engine::DOJump(body, at->position(), kJumpPower, 1, kJumpTime, false);
    // The map may be destroyed during the turn; the callback then finds an empty reference instead
    // of a dangling pointer.
    engine::Ref<Map> self = this;
    engine::DORotate(body, engine::QuatToEuler(at->rotation()), kJumpTime).OnComplete([self] {
      if (self) self->OnPlayerArrived();
    });
    return;
  }
  GameSet::instance().events.levelEnded.Emit(true);
  for (const engine::Ref<Monster>& m : std::vector<engine::Ref<Monster>>(allPlayerMonster))
    if (Alive(m)) m->Win();
}

void Map::OnPlayerArrived() {
  SpawnWave();
  // RecallMonster erases from allPlayerMonster, which would break a loop over the list itself.
  // Fallen monsters are passed over and stay listed.
  for (const engine::Ref<Monster>& entry : std::vector<engine::Ref<Monster>>(allPlayerMonster))
    if (Monster* m = entry.get(); m && !m->isDie) RecallMonster(*m);
  GameSet::instance().events.rosterChanged.Emit();
}

// Emits no rosterChanged itself; OnPlayerArrived does so once after all the recalls.
void Map::RecallMonster(Monster& m) {
  m.DeleBar();
  RemovePlayerMonster(&m);
  if (player) player->TakeBox(m.monsterID, m.index);
  // Destroyed last, since the steps above still read the monster's slot and ID.
  engine::Destroy(&m.gameObject());
}

int Map::EnemiesAtThePlayer() const {
  if (!player || !GameSet::instance().canFight) return 0;
  const glm::vec3 at = player->transform().position();
  int n = 0;
  for (const engine::Ref<Monster>& ref : allEnemyMonster) {
    const Monster* m = ref.get();
    // An enemy with an atkTarget strikes that monster, not the player, so it is not counted. The
    // distance test includes exactly kReach, as the attack stance in Monster::FixedUpdate does.
    if (m && !m->isDie && !m->atkTarget && glm::distance(m->transform().position(), at) <= Monster::kReach) ++n;
  }
  return n;
}

// Only the list changes here: isDie stays set and the object is not destroyed.
void Map::ReviveMonster(Monster& m) {
  RemovePlayerMonster(&m);
  GameSet::instance().events.monsterRevived.Emit(m);
}

void Map::OnDestroy() {
  for (auto* list : {&allPlayerMonster, &allEnemyMonster})
    for (const engine::Ref<Monster>& entry : std::vector<engine::Ref<Monster>>(*list))
      if (Monster* m = entry.get()) {
        m->DeleBar();
        engine::Destroy(&m->gameObject());
      }
}

namespace {

// The object a wave's "ref" path names below the map; a path that names nothing refuses the map.
engine::Transform* NodeAt(const engine::FieldReader& f, const std::optional<std::string>& path, const std::string& at) {
  // A missing path is allowed and gives nullptr without a failure, unlike a path that finds no
  // object.
  if (!path) return nullptr;
  engine::Transform& self = f.owner().transform();
  engine::Transform* node = path->empty() ? &self : self.Find(*path);
  if (!node) f.Fail(at, "no object at '" + *path + "' below the map");
  return node;
}

void ReadMap(Map& map, const engine::FieldReader& f) {
  map.monsterNode = f.Node("monsterNode");
  const WaveShape shape = ReadWaveShape(f.Raw());
  // Only the first problem found in the waves is reported.
  if (!shape.problems.empty()) f.Fail(shape.problems.front().at, shape.problems.front().what);
  for (const AuthoredWave& wave : shape.waves) {
    AllLevelPartConfig part;
    part.playerPos = NodeAt(f, wave.playerPos, wave.at + "/playerPos");
    for (const AuthoredSpawn& point : wave.all) {
      LevelPartConfig spawn;
      spawn.monsterID = point.monsterID;
      spawn.pos = NodeAt(f, point.pos, point.at + "/pos");
      part.all.push_back(std::move(spawn));
    }
    map.allLevelPart.push_back(std::move(part));
  }
}

}  // namespace

void RegisterMap() { engine::ComponentRegistry::Register<Map>("Map", ReadMap); }
