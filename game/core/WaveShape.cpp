/*
 * Walks the authored JSON once from the top, filling waves and problems side by side in one
 * WaveShape. RefAt appends to that same shape, so problems come in the order of the walk. Entries
 * that are not objects still take their place in the lists, which keeps each index equal to the
 * one in its JSON path.
 */
#include "game/core/WaveShape.h"

namespace {

using nlohmann::json;

// A {"ref": path} value: its path; nothing for null; a problem for any other value.
std::optional<std::string> RefAt(const json& value, const std::string& at, WaveShape& shape) {
  if (value.is_null()) return std::nullopt;
  if (value.is_object() && value.contains("ref") && value["ref"].is_string()) return value["ref"].get<std::string>();
  shape.problems.push_back({at, "expected {\"ref\": \"path\"}"});
  return std::nullopt;
}

}  // namespace

WaveShape ReadWaveShape(const json& mapFields) {
  WaveShape shape;
  if (!mapFields.is_object() || !mapFields.contains("allLevelPart")) return shape;
  const json& waves = mapFields.at("allLevelPart");
  if (!waves.is_array()) {
    shape.problems.push_back({"allLevelPart", "expected a list of waves"});
    return shape;
  }
  for (std::size_t w = 0; w < waves.size(); ++w) {
    AuthoredWave wave;
    wave.at = "allLevelPart/" + std::to_string(w);
    const json& authored = waves[w];
    if (!authored.is_object()) {
      // Recorded before the push below, which moves wave and with it the path.
      shape.problems.push_back({wave.at, "expected a wave object"});
      shape.waves.push_back(std::move(wave));
      continue;
    }
    if (authored.contains("playerPos")) wave.playerPos = RefAt(authored["playerPos"], wave.at + "/playerPos", shape);
    const json all = authored.value("all", json::array());
    if (!all.is_array()) shape.problems.push_back({wave.at + "/all", "expected a list of spawn points"});
    // size() is 1 for a number or text, so without the is_array() test the loop would index a
    // value that is no list.
    for (std::size_t i = 0; all.is_array() && i < all.size(); ++i) {
      AuthoredSpawn spawn;
      spawn.at = wave.at + "/all/" + std::to_string(i);
      const json& point = all[i];
      if (!point.is_object() || !point.contains("monsterID") || !point["monsterID"].is_string())
        shape.problems.push_back({spawn.at, "expected {\"pos\": {\"ref\": ...}, \"monsterID\": \"...\"}"});
      if (point.is_object() && point.contains("monsterID") && point["monsterID"].is_string())
        spawn.monsterID = point["monsterID"].get<std::string>();
      // A missing or null pos adds no problem here, unlike a missing monsterID.
      if (point.is_object() && point.contains("pos")) spawn.pos = RefAt(point["pos"], spawn.at + "/pos", shape);
      wave.all.push_back(std::move(spawn));
    }
    shape.waves.push_back(std::move(wave));
  }
  return shape;
}
