#pragma once
// The player record: progress and settings, the only persisted data of the game. It is owned
// by GameSet and stored whole under the key "GameData" of the keyed save store, as JSON with
// exactly these field names and nesting:
//
//   { "setData": { "music": true, "shake": true }, "Level": 0, "insertNum": 0,
//     "clickMoreGame": false, "isDefault": true, "ADAddBoxNum": 0,
//     "allMonster": [ { "id": "", "isADDAdd": false }, ... ] }
//
// Reading is strict about kinds and ranges (a text where a number belongs, a number that does
// not fit its 32-bit field, a negative Level or ADAddBoxNum, a Level above kMaxLevel, more
// than kMaxAdSlots bought slots or kMaxRosterSlots roster entries: the record is unreadable) and lenient about absent fields, which keep their new-player values.
// Fields the game does not know (written by a newer version) are kept, at every level of the
// record, and written back unchanged with the next save.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

/// Roster limits. The roster bar keeps every entry on screen beside the panels' buttons, with
/// touch targets a finger can still hit, up to kMaxRosterSlots entries: at most kMaxBaseSlots
/// slots without advertisements (the data asset's allBox) and kMaxAdSlots bought by them. A
/// record with more is not one the game wrote: it is unreadable.
inline constexpr std::int32_t kMaxBaseSlots = 15;
inline constexpr std::int32_t kMaxAdSlots = 9;
inline constexpr std::int32_t kMaxRosterSlots = kMaxBaseSlots + kMaxAdSlots;

/// The highest Level a record holds: shown (and reported) as Level + 1, which must still fit.
inline constexpr std::int32_t kMaxLevel = 2147483646;

/// The level after `level`; kMaxLevel stays kMaxLevel.
inline std::int32_t LevelAfter(std::int32_t level) { return level < kMaxLevel ? level + 1 : kMaxLevel; }

/// Settings.
struct SetData {
  bool music = true;  // sounds and background music on
  bool shake = true;  // haptics on
  nlohmann::json unknownFields = nullptr;  // fields of a newer version, kept as read (null: none)
};

/// One roster slot.
struct UserMonsterConfig {
  std::string id;         // MonsterConfig::ID of the monster in this slot's box, "" when empty
  bool isADDAdd = false;  // the slot was added by a rewarded advertisement
  nlohmann::json unknownFields = nullptr;  // fields of a newer version, kept as read (null: none)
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
  nlohmann::json unknownFields = nullptr;  // fields of a newer version, kept as read (null: none)
};

void to_json(nlohmann::json& j, const SetData& v);
void from_json(const nlohmann::json& j, SetData& v);
void to_json(nlohmann::json& j, const UserMonsterConfig& v);
void from_json(const nlohmann::json& j, UserMonsterConfig& v);
void to_json(nlohmann::json& j, const UserData& v);
void from_json(const nlohmann::json& j, UserData& v);
