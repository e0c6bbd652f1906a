#pragma once
// WaveShape: the authored shape of a map's waves, the "allLevelPart" field of the "Map"
// component of a map template, in one place for the map that is built from it and for the
// content check that reads the template:
//
//   "allLevelPart": [ { "playerPos": {"ref": "Waves/W0/Player"},
//                       "all": [ {"pos": {"ref": "Waves/W0/S0"}, "monsterID": "Grim"} ] } ]
//
// The shipped maps are written in this shape by assets/templates/monsters/make_battle_content.py
// (its `wave` and `spawn_point`); tests hold the committed maps to both that generator and this
// reader.
//
// Paths in "ref" name objects below the map's own object ("" is the map itself). Reading never
// throws: each part not of this shape is one problem naming its JSON path from the component
// ("allLevelPart/1/all/0") and is read as empty (a wave of no spawn points, a spawn point of no
// monster type, no position), so each reader keeps its own rule: the map refuses the template,
// the content check reports what the map will lack.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

struct AuthoredSpawn {
  std::string monsterID;           // "" when absent
  std::optional<std::string> pos;  // the "ref" path of the spawn point, when given
  std::string at;                  // its JSON path
};

struct AuthoredWave {
  std::optional<std::string> playerPos;  // the "ref" path where the player stands, when given
  std::vector<AuthoredSpawn> all;
  std::string at;
};

struct WaveShapeProblem {
  std::string at;    // JSON path from the component
  std::string what;  // what was expected there
};

struct WaveShape {
  std::vector<AuthoredWave> waves;  // in play order
  std::vector<WaveShapeProblem> problems;
};

/// The waves of a "Map" component's fields (none when "allLevelPart" is absent).
WaveShape ReadWaveShape(const nlohmann::json& mapFields);
