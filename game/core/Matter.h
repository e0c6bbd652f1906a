#pragma once
// The game's static data: one data asset, `Matter`, loaded once from the resource path
// "config/Matter" (assets/config/Matter.json) and never changed afterwards.
//
// It holds the sound clips, the object templates the game spawns, and the monster, map, level
// and roster-slot tables. Level layouts (waves and spawn points) are not here: each map
// template carries them in its `Map` component, as lists of `AllLevelPartConfig`.
//
// Records are looked up by string ID with exact, case-sensitive equality; the first match in
// list order wins, so a duplicated key is shadowed by the earlier entry. A look-up that finds
// nothing returns nullptr.
//
// The JSON form (see LoadMatter): clips, sprites and templates are resource paths, written
// {"resource": "sounds/btn"} or as a plain string; colours are [r, g, b, a] in 0..1;
// `kind` is "Pocket" / "Enemy" (or 0 / 1). A missing resource is empty plus one log line
// (the content check names it); a field of the wrong kind is a DataError naming the file
// and the JSON path.
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Sprite;
class Template;
class Transform;
}  // namespace engine

/// Whether the capture beam may catch a monster type.
enum class MonsterKind : std::int32_t { Pocket = 0, Enemy = 1 };
/// The haptic kinds of GameSet::Shake.
enum class AllShake : std::int32_t { btn = 0, lit = 1, tips = 2 };
/// The interface language.
enum class Lan : std::int32_t { CN = 0, EN = 1 };
/// Authored but unused.
enum class SkinKind : std::int32_t { Cash = 0, AD = 1 };

/// One monster type.
struct MonsterConfig {
  std::string ID;
  std::shared_ptr<engine::Sprite> headIma;       // portrait in the roster bar
  glm::vec4 color{1.0f};                          // tint of the box's second material
  std::int32_t lifeNum = 0;                       // starting and maximum life
  std::int32_t power = 0;                         // base damage of one landed hit
  float atkCD = 0.0f;                             // attack cool-down, seconds
  std::shared_ptr<engine::Template> monster;      // template with a `Monster`
  MonsterKind kind = MonsterKind::Pocket;
};

/// One map: a template with a `Map` component.
struct MapConfig {
  std::string ID;
  std::shared_ptr<engine::Template> map;
};

/// One level: the ID of the map it plays. Several levels may name the same map.
struct LevelConfig {
  std::string LevelId;
};

/// A roster slot that stays locked while the player's Level is below `unlockLevel`.
struct BoxUnLockConfig {
  std::int32_t index = 0;
  std::int32_t unlockLevel = 0;
};

/// One spawn point of a wave (authored in a map template).
struct LevelPartConfig {
  engine::Ref<engine::Transform> pos;  // world position and rotation are the spawn pose
  std::string monsterID;               // a MonsterConfig::ID
};

/// One wave of a level (authored in a map template, `Map.allLevelPart`).
struct AllLevelPartConfig {
  std::vector<LevelPartConfig> all;          // spawned in list order
  engine::Ref<engine::Transform> playerPos;  // where the player stands and faces
};

/// The data asset.
class Matter {
 public:
  std::shared_ptr<engine::AudioClip> CloseBtnAudio;
  std::shared_ptr<engine::AudioClip> BtnAudio;
  std::shared_ptr<engine::AudioClip> ToastAudio;
  std::shared_ptr<engine::AudioClip> addCashAudio;
  std::shared_ptr<engine::AudioClip> BornMonsterAudio;
  std::shared_ptr<engine::AudioClip> MonsterDieAudio;
  std::shared_ptr<engine::AudioClip> flashDoneAudio;
  std::shared_ptr<engine::AudioClip> takeTueAudio;
  std::shared_ptr<engine::AudioClip> takeFalseAudio;
  std::vector<std::shared_ptr<engine::AudioClip>> FightAudio;  // never empty in shipped content
  std::shared_ptr<engine::Template> toastUI;    // template with a `ToastUI` panel
  std::shared_ptr<engine::Template> FlyCash;    // flying reward item
  std::shared_ptr<engine::Template> lifeBarUI;  // template with a `LifeBarUI`
  std::shared_ptr<engine::Template> BornMonsterEff;
  std::shared_ptr<engine::Template> HitEff;
  std::shared_ptr<engine::AudioClip> winAudio;
  std::shared_ptr<engine::AudioClip> loseAudio;
  std::vector<MonsterConfig> allMonster;
  std::vector<MapConfig> allMap;
  std::vector<LevelConfig> allLevel;            // play order; never empty in shipped content
  std::vector<BoxUnLockConfig> allBoxUnLockConfig;
  std::shared_ptr<engine::Template> box;        // template with a `Box`
  std::int32_t allBox = 6;                      // roster slots without advertisements, >= 1

  /// The first monster type whose ID equals `id`, or nullptr.
  const MonsterConfig* GetMonsterData(const std::string& id) const;
  /// The first map whose ID equals `id`, or nullptr.
  const MapConfig* GetMapData(const std::string& id) const;
  /// True when the first unlock record of slot `index` exists and the current player's
  /// Level (GameSet::instance().userData.Level) is below its unlockLevel.
  bool CheckIsLock(std::int32_t index) const;
  /// The same rule for an explicit level.
  bool CheckIsLock(std::int32_t index, std::int32_t level) const;
};

/// Reads a data asset file (throws engine::DataError naming the file and the JSON path).
std::shared_ptr<Matter> LoadMatter(const std::filesystem::path& file);
/// Lets Resources::Load<Matter>("config/Matter") read assets/config/Matter.json.
void RegisterMatterLoader();
