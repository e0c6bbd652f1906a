// The authored shape of a map's waves, as the map and the content check both read it, and the
// shipped maps (written by assets/templates/monsters/make_battle_content.py) read through it.
#include "game/core/WaveShape.h"

#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

TEST(WaveShape, AWellFormedFieldGivesEveryWaveItsPlayerPositionAndSpawnPointsInOrder) {
  const json fields = json::parse(R"({"allLevelPart": [
      {"playerPos": {"ref": "Waves/W0/Player"},
       "all": [{"pos": {"ref": "Waves/W0/S0"}, "monsterID": "Grim"}, {"monsterID": "Aqua"}]},
      {"playerPos": null, "all": []}]})");
  const WaveShape shape = ReadWaveShape(fields);
  EXPECT_TRUE(shape.problems.empty());
  ASSERT_EQ(shape.waves.size(), 2u);
  EXPECT_EQ(shape.waves[0].playerPos, "Waves/W0/Player");
  ASSERT_EQ(shape.waves[0].all.size(), 2u);
  EXPECT_EQ(shape.waves[0].all[0].monsterID, "Grim");
  EXPECT_EQ(shape.waves[0].all[0].pos, "Waves/W0/S0");
  EXPECT_EQ(shape.waves[0].all[1].monsterID, "Aqua");
  EXPECT_FALSE(shape.waves[0].all[1].pos) << "a spawn point without a position";
  EXPECT_FALSE(shape.waves[1].playerPos);
  EXPECT_TRUE(shape.waves[1].all.empty());
  EXPECT_TRUE(ReadWaveShape(json::object()).waves.empty()) << "no field, no waves";
}

struct BadShape {
  const char* name;
  const char* fields;
  const char* at;      // the path of the one problem
  std::size_t waves;   // what is read all the same
  std::size_t spawns;  // in the first wave
};

TEST(WaveShape, EachMisshapenPartIsOneProblemAtItsPathAndIsReadAsEmpty) {
  const BadShape cases[] = {
      {"waves not a list", R"({"allLevelPart": {}})", "allLevelPart", 0, 0},
      {"a wave not an object", R"({"allLevelPart": [3]})", "allLevelPart/0", 1, 0},
      {"spawn points not a list", R"({"allLevelPart": [{"all": "Grim"}]})", "allLevelPart/0/all", 1, 0},
      {"a spawn point without a type", R"({"allLevelPart": [{"all": [{"pos": {"ref": "S"}}]}]})",
       "allLevelPart/0/all/0", 1, 1},
      {"a position that is no reference", R"({"allLevelPart": [{"all": [{"pos": "S", "monsterID": "Grim"}]}]})",
       "allLevelPart/0/all/0/pos", 1, 1},
      {"a player position that is no reference", R"({"allLevelPart": [{"playerPos": {"path": "P"}, "all": []}]})",
       "allLevelPart/0/playerPos", 1, 0},
  };
  for (const BadShape& c : cases) {
    SCOPED_TRACE(c.name);
    const WaveShape shape = ReadWaveShape(json::parse(c.fields));
    ASSERT_EQ(shape.problems.size(), 1u);
    EXPECT_EQ(shape.problems[0].at, c.at);
    EXPECT_FALSE(shape.problems[0].what.empty());
    ASSERT_EQ(shape.waves.size(), c.waves);
    if (c.waves > 0) {
      EXPECT_EQ(shape.waves[0].all.size(), c.spawns);
    }
  }
}

// A template node's children (none when it has no "children").
const json& ChildrenOf(const json& node) {
  static const json none = json::array();
  const auto it = node.find("children");
  return it != node.end() && it->is_array() ? *it : none;
}

// The node at `path` ("A/B") below a template's node, or nullptr.
const json* NodeAt(const json& root, const std::string& path) {
  const json* node = &root;
  std::size_t from = 0;
  while (node && from <= path.size() && !path.empty()) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    const json* next = nullptr;
    for (const json& child : ChildrenOf(*node))
      if (child.value("name", "") == name) next = &child;
    node = next;
    from = slash + 1;
  }
  return node;
}

std::string ParentPath(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Every map the game ships, read as the map reads it: no problem, one wave per node under
// "Waves", the player's place and every spawn point naming a node of the map, and the wave's
// node holding exactly the player's place and the spawn points of that wave, in order.
TEST(WaveShape, EveryShippedMapReadsWithTheWavesAndSpawnPointsItHolds) {
  std::vector<fs::path> maps;
  for (const auto& entry : fs::directory_iterator(engine::Application::dataPath() / "templates" / "maps"))
    if (entry.path().extension() == ".json") maps.push_back(entry.path());
  std::sort(maps.begin(), maps.end());
  ASSERT_FALSE(maps.empty()) << "no map templates found";
  for (const fs::path& file : maps) {
    SCOPED_TRACE(file.filename().string());
    const json root = json::parse(std::ifstream(file));
    const json* fields = nullptr;
    for (const json& c : root.at("components"))
      if (c.value("type", "") == "Map") fields = &c;
    ASSERT_NE(fields, nullptr) << "no Map component on the root";
    const WaveShape shape = ReadWaveShape(*fields);
    for (const WaveShapeProblem& p : shape.problems) ADD_FAILURE() << p.at << ": " << p.what;
    const json* waveNodes = NodeAt(root, "Waves");
    ASSERT_NE(waveNodes, nullptr);
    ASSERT_FALSE(shape.waves.empty());
    EXPECT_EQ(shape.waves.size(), ChildrenOf(*waveNodes).size()) << "one wave per node";
    for (const AuthoredWave& wave : shape.waves) {
      SCOPED_TRACE(wave.at);
      ASSERT_TRUE(wave.playerPos);
      ASSERT_NE(NodeAt(root, *wave.playerPos), nullptr) << *wave.playerPos;
      const std::string waveNode = ParentPath(*wave.playerPos);
      std::vector<std::string> named = {*wave.playerPos};
      for (const AuthoredSpawn& spawn : wave.all) {
        EXPECT_FALSE(spawn.monsterID.empty()) << spawn.at;
        ASSERT_TRUE(spawn.pos) << spawn.at;
        EXPECT_NE(NodeAt(root, *spawn.pos), nullptr) << *spawn.pos;
        named.push_back(*spawn.pos);
      }
      std::vector<std::string> held;
      for (const json& child : ChildrenOf(*NodeAt(root, waveNode)))
        held.push_back(waveNode + "/" + child.value("name", ""));
      EXPECT_EQ(named, held) << "the wave's node holds its player's place, then its spawn points";
    }
  }
}

}  // namespace
