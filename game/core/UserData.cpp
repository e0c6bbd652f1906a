#include "game/core/UserData.h"

#include "engine/core/JsonNumber.h"

#include <initializer_list>
#include <string_view>

namespace {

// An absent field keeps its value; a field of another kind, or a number that does not fit,
// throws (the record is unreadable).
template <class T>
void ReadIfPresent(const nlohmann::json& j, const char* name, T& out) {
  if (auto it = j.find(name); it != j.end()) out = engine::JsonField<T>(*it);
}

void RequireObject(const nlohmann::json& j, const char* what) {
  if (!j.is_object())
    throw nlohmann::json::type_error::create(302, std::string(what) + " must be an object, not " + j.type_name(), &j);
}

// The members of `j` whose names are not in `known`: null when there are none.
nlohmann::json UnknownFields(const nlohmann::json& j, std::initializer_list<std::string_view> known) {
  nlohmann::json unknown;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool isKnown = false;
    for (std::string_view name : known) isKnown = isKnown || it.key() == name;
    if (!isKnown) unknown[it.key()] = it.value();
  }
  return unknown;
}

// The unknown fields first, so a known field always carries the game's own value.
nlohmann::json StartWith(const nlohmann::json& unknownFields) {
  return unknownFields.is_object() ? unknownFields : nlohmann::json::object();
}

}  // namespace

void to_json(nlohmann::json& j, const SetData& v) {
  j = StartWith(v.unknownFields);
  j["music"] = v.music;
  j["shake"] = v.shake;
}

void from_json(const nlohmann::json& j, SetData& v) {
  RequireObject(j, "setData");
  ReadIfPresent(j, "music", v.music);
  ReadIfPresent(j, "shake", v.shake);
  v.unknownFields = UnknownFields(j, {"music", "shake"});
}

void to_json(nlohmann::json& j, const UserMonsterConfig& v) {
  j = StartWith(v.unknownFields);
  j["id"] = v.id;
  j["isADDAdd"] = v.isADDAdd;
}

void from_json(const nlohmann::json& j, UserMonsterConfig& v) {
  RequireObject(j, "a roster entry");
  ReadIfPresent(j, "id", v.id);
  ReadIfPresent(j, "isADDAdd", v.isADDAdd);
  v.unknownFields = UnknownFields(j, {"id", "isADDAdd"});
}

void to_json(nlohmann::json& j, const UserData& v) {
  j = StartWith(v.unknownFields);
  j["setData"] = v.setData;
  j["Level"] = v.Level;
  j["insertNum"] = v.insertNum;
  j["clickMoreGame"] = v.clickMoreGame;
  j["isDefault"] = v.isDefault;
  j["ADAddBoxNum"] = v.ADAddBoxNum;
  j["allMonster"] = v.allMonster;
}

void from_json(const nlohmann::json& j, UserData& v) {
  RequireObject(j, "the player record");
  UserData read;  // new-player values for whatever is absent
  ReadIfPresent(j, "setData", read.setData);
  ReadIfPresent(j, "Level", read.Level);
  ReadIfPresent(j, "insertNum", read.insertNum);
  ReadIfPresent(j, "clickMoreGame", read.clickMoreGame);
  ReadIfPresent(j, "isDefault", read.isDefault);
  ReadIfPresent(j, "ADAddBoxNum", read.ADAddBoxNum);
  if (auto roster = j.find("allMonster");
      roster != j.end() && roster->is_array() && roster->size() > static_cast<std::size_t>(kMaxRosterSlots))
    throw nlohmann::json::out_of_range::create(
        406, "allMonster must not have more than " + std::to_string(kMaxRosterSlots) + " entries", &j);
  ReadIfPresent(j, "allMonster", read.allMonster);
  read.unknownFields =
      UnknownFields(j, {"setData", "Level", "insertNum", "clickMoreGame", "isDefault", "ADAddBoxNum", "allMonster"});
  // Levels index the level table modulo its length and the roster grows by ADAddBoxNum:
  // negative values cannot come from a save of the game and would break both.
  if (read.Level < 0) throw nlohmann::json::out_of_range::create(406, "Level must not be negative", &j);
  if (read.Level > kMaxLevel)
    throw nlohmann::json::out_of_range::create(406, "Level must not be above " + std::to_string(kMaxLevel), &j);
  if (read.ADAddBoxNum < 0) throw nlohmann::json::out_of_range::create(406, "ADAddBoxNum must not be negative", &j);
  if (read.ADAddBoxNum > kMaxAdSlots)
    throw nlohmann::json::out_of_range::create(406, "ADAddBoxNum must not be above " + std::to_string(kMaxAdSlots), &j);
  v = std::move(read);
}
