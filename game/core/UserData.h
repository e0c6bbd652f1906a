#pragma once
// The player record: progress and settings, the only persisted data of the game. It is owned
// by GameSet and stored whole under the key "GameData" of the keyed save store, as JSON with
// exactly these field names and nesting:
//
//   { "setData": { "music": true, "shake": true }, "Level": 0, "insertNum": 0,
//     "clickMoreGame": false, "isDefault": true, "ADAddBoxNum": 0,
//     "allMonster": [ { "id": "", "isADDAdd": false }, ... ] }
//
// Reading is strict about kinds (a text where a number belongs makes the record unreadable)
// and lenient about absent fields, which keep their new-player values.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

/// Settings.
struct SetData {
  bool music = true;  // sounds and background music on
  bool shake = true;  // haptics on
};

/// One roster slot.
struct UserMonsterConfig {
  std::string id;         // MonsterConfig::ID of the monster in this slot's box, "" when empty
  bool isADDAdd = false;  // the slot was added by a rewarded advertisement
};

/// The persisted player record; default-constructed it holds the new-player values.
struct UserData {
  SetData setData;
  std::int32_t Level = 0;        // 0-based level index; shown as Level + 1
  std::int32_t insertNum = 0;    // interstitial advertisements requested
  bool clickMoreGame = false;    // stored, never read
  bool isDefault = true;         // stored, never read
  std::int32_t ADAddBoxNum = 0;  // roster slots added by rewarded advertisements
  std::vector<UserMonsterConfig> allMonster;  // slot index = list index
};

void to_json(nlohmann::json& j, const SetData& v);
void from_json(const nlohmann::json& j, SetData& v);
void to_json(nlohmann::json& j, const UserMonsterConfig& v);
void from_json(const nlohmann::json& j, UserMonsterConfig& v);
void to_json(nlohmann::json& j, const UserData& v);
void from_json(const nlohmann::json& j, UserData& v);
