// The authored shape of a map's waves, as the map and the content check both read it.
#include "game/core/WaveShape.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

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

}  // namespace
