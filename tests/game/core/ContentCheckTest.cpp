// The content check on small fixtures that each break one rule, and on the shipped content.
#include "tests/game/core/CoreTestWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Template.h"
#include "game/core/ContentCheck.h"

#include <functional>

namespace {

using coretest::CoreWorld;
using nlohmann::json;

// Checks the content rules by building a small sound data set in memory, changing one thing at a
// time and comparing the problems that CheckContent returns. The helpers nest: spawns go into
// waves, waves into a map node, and the node into a template held by the Matter. The sound set
// must give no problem at all, as otherwise the single problem expected from each broken copy
// would prove nothing. The last test runs the same check on the shipped data, once the templates
// it names can be found.
std::shared_ptr<engine::Template> T(const json& node, const std::string& file) {
  return std::make_shared<engine::Template>(node, file);
}

// References are resolved by node name, so the children must include the P0 and S0 that Wave and
// Spawn refer to. The explicit json(waves) gives an array even for an empty list, which the case
// of a map without waves depends on.
json MapNode(const std::vector<json>& waves) {
  return {{"name", "Map"},
          {"components", {{{"type", "Map"}, {"allLevelPart", json(waves)}}}},
          {"children", {{{"name", "P0"}}, {{"name", "S0"}}, {{"name", "S1"}}}}};
}

json Spawn(const std::string& id) { return {{"pos", {{"ref", "S0"}}}, {"monsterID", id}}; }

// An empty list of spawns becomes an empty array here, not null, so that case tests a wave with no
// points and not a malformed field.
json Wave(const std::vector<json>& spawns) { return {{"all", json(spawns)}, {"playerPos", {{"ref", "P0"}}}}; }

// Builds a box whose Box component refers to the child Mesh by name. The number of materials is
// free because the check wants two: BoxNode(2) is sound and BoxNode(1) breaks the rule.
json BoxNode(int materials) {
  // The material list starts as an array, so it remains one even if nothing is pushed.
  json renderer = {{"type", "MeshRenderer"}, {"shape", "Cube"}, {"materials", json::array()}};
  for (int i = 0; i < materials; ++i) renderer["materials"].push_back({{"color", {1, 1, 1, 1}}});
  json mesh = {{"name", "Mesh"}, {"components", {renderer}}};
  return {{"name", "Box"},
          {"components", {{{"type", "Box"}, {"meshRenderer", {{"ref", "Mesh"}}}}}},
          {"children", {mesh}}};
}

// Sound content: two monsters, one map of two waves, two levels, a two-material box.
Matter SoundContent() {
  Matter m;
  const auto clip = engine::AudioClip::Create("c", std::vector<float>(10, 0.0f), 1, 44100);
  // Goes through pointers to the fields, so one clip fills them all. A new required sound must be
  // added here, or the sound set stops passing.
  for (auto* field : {&m.CloseBtnAudio, &m.BtnAudio, &m.ToastAudio, &m.addCashAudio, &m.BornMonsterAudio,
                      &m.MonsterDieAudio, &m.flashDoneAudio, &m.takeTueAudio, &m.takeFalseAudio, &m.winAudio,
                      &m.loseAudio})
    *field = clip;
  m.FightAudio = {clip};
  // This template has no NavMeshAgent and still passes for both monsters, so the speed rules
  // concern only agents that are present.
  const auto plain = T({{"name", "Plain"}}, "plain.json");
  m.toastUI = m.FlyCash = m.lifeBarUI = m.BornMonsterEff = m.HitEff = plain;
  m.allMonster = {MonsterConfig{"Sprout", nullptr, {1, 1, 1, 1}, 100, 10, 1.0f, plain, MonsterKind::Pocket},
                  MonsterConfig{"Grim", nullptr, {1, 0, 0, 1}, 100, 10, 1.0f, plain, MonsterKind::Enemy}};
  // The two waves differ in size, which lets the cases tell wave and spawn numbers apart.
  m.allMap = {MapConfig{"Meadow", T(MapNode({Wave({Spawn("Sprout"), Spawn("Grim")}), Wave({Spawn("Grim")})}), "meadow.json")}};
  // With two levels here, one pushed by a case becomes allLevel[2].
  m.allLevel = {{"Meadow"}, {"Meadow"}};
  m.box = T(BoxNode(2), "box.json");
  // Inside the accepted range of 1 to 15 base slots.
  m.allBox = 6;
  return m;
}

// One way to spoil sound content and the report it must cause. The record is compared in full, the
// problem only as a part of the text, so its wording can change around that part.
struct BrokenCase {
  const char* rule;
  std::function<void(Matter&)> breakIt;
  std::string record;   // the record the problem must name
  std::string problem;  // a part of what it must say
};

class ContentChecks : public CoreWorld {};

TEST_F(ContentChecks, SoundContentPasses) {
  const auto problems = CheckContent(SoundContent());
  EXPECT_TRUE(problems.empty()) << DescribeProblems(problems);
}

TEST_F(ContentChecks, EachBrokenRuleIsReportedWithItsRecord) {
  // Limits are tested right at their edge: slot 24 is one past the last valid index 23, and 16
  // base slots are one more than the 15 allowed. Each change must break a single rule, because the
  // loop below accepts exactly one problem per case.
  const std::vector<BrokenCase> cases = {
      {"level naming a missing map", [](Matter& m) { m.allLevel.push_back({"Frost"}); }, "allLevel[2]", "\"Frost\""},
      {"level map differing in case", [](Matter& m) { m.allLevel[0].LevelId = "meadow"; }, "allLevel[0]", "\"meadow\""},
      {"spawn naming a missing monster",
       [](Matter& m) { m.allMap[0].map = T(MapNode({Wave({Spawn("Sprout"), Spawn("Shade")})}), "m.json"); },
       "allMap[0] Meadow wave 0 spawn 1", "\"Shade\""},
      {"spawn without a monster", [](Matter& m) { m.allMap[0].map = T(MapNode({Wave({json::object()})}), "m.json"); },
       "allMap[0] Meadow wave 0 spawn 0", "\"\""},
      {"empty level list", [](Matter& m) { m.allLevel.clear(); }, "allLevel", "empty"},
      {"empty fight sounds", [](Matter& m) { m.FightAudio.clear(); }, "FightAudio", "empty"},
      {"no roster slots", [](Matter& m) { m.allBox = 0; }, "allBox", "at least one"},
      {"wave without spawn points",
       [](Matter& m) { m.allMap[0].map = T(MapNode({Wave({Spawn("Grim")}), Wave({})}), "m.json"); },
       "allMap[0] Meadow wave 1", "no spawn points"},
      {"map without waves", [](Matter& m) { m.allMap[0].map = T(MapNode({}), "m.json"); }, "allMap[0] Meadow",
       "no waves"},
      {"map template without a Map", [](Matter& m) { m.allMap[0].map = T({{"name", "Empty"}}, "empty.json"); },
       "allMap[0] Meadow", "no Map component"},
      {"box mesh with one material", [](Matter& m) { m.box = T(BoxNode(1), "box.json"); }, "box", "1 material"},
      {"box mesh naming nothing",
       [](Matter& m) {
         json node = BoxNode(2);
         // Only the reference is changed. The mesh keeps its two materials, so the problem can
         // come from the name alone.
         node["components"][0]["meshRenderer"] = {{"ref", "Nowhere"}};
         m.box = T(node, "box.json");
       },
       "box", "does not name"},
      {"missing monster template", [](Matter& m) { m.allMonster[1].monster = nullptr; }, "allMonster[1] Grim",
       "monster template"},
      {"missing map template", [](Matter& m) { m.allMap[0].map = nullptr; }, "allMap[0] Meadow", "map template"},
      {"missing box template", [](Matter& m) { m.box = nullptr; }, "box", "no template"},
      {"missing clip", [](Matter& m) { m.FightAudio.push_back(nullptr); }, "FightAudio[1]", "no clip"},
      // Stats of a monster that cannot fight or cannot be beaten.
      {"monster without life", [](Matter& m) { m.allMonster[0].lifeNum = 0; }, "allMonster[0] Sprout lifeNum",
       "at least 1"},
      {"monster without power", [](Matter& m) { m.allMonster[1].power = -4; }, "allMonster[1] Grim power", "is -4"},
      {"monster striking every step", [](Matter& m) { m.allMonster[1].atkCD = 0.0f; }, "allMonster[1] Grim atkCD",
       "above 0"},
      {"monster that cannot walk",
       [](Matter& m) {
         // The agent sits on the root node here, while the turning case puts it on a child, so
         // between them they show that both places are searched.
         m.allMonster[0].monster = T({{"name", "M"}, {"components", {{{"type", "NavMeshAgent"}, {"speed", -1.5}}}}}, "m.json");
       },
       "allMonster[0] Sprout NavMeshAgent.speed", "above 0"},
      {"monster that cannot turn",
       [](Matter& m) {
         // Zero is refused as well as negative values, since the rule asks for more than 0.
         m.allMonster[1].monster =
             T({{"name", "M"}, {"children", {{{"name", "Body"}, {"components", {{{"type", "NavMeshAgent"}, {"angularSpeed", 0}}}}}}}},
               "m.json");
       },
       "allMonster[1] Grim NavMeshAgent.angularSpeed", "above 0"},
      {"more base slots than the roster bar has room for", [](Matter& m) { m.allBox = 16; }, "allBox", "at most 15"},
      {"unlock of a slot beyond the roster",
       [](Matter& m) { m.allBoxUnLockConfig = {{24, 3}}; }, "allBoxUnLockConfig[0] index", "0 to 23"},
      {"unlock at a negative level",
       [](Matter& m) { m.allBoxUnLockConfig = {{2, -1}}; }, "allBoxUnLockConfig[0] unlockLevel", "is -1"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // Fresh content for each case, so earlier damage does not carry over.
    Matter m = SoundContent();
    c.breakIt(m);
    const auto problems = CheckContent(m);
    // More than one problem means that a fault also set off another rule. A failure here leaves
    // the whole test, so the remaining cases do not run.
    ASSERT_EQ(problems.size(), 1u) << DescribeProblems(problems);
    EXPECT_EQ(problems[0].record, c.record);
    EXPECT_NE(problems[0].problem.find(c.problem), std::string::npos) << problems[0].problem;
  }
}

TEST_F(ContentChecks, EveryProblemIsListed) {
  Matter m = SoundContent();
  // Levels 0 and 2 name missing maps and level 1 is sound. With the empty fight sounds, that makes
  // 2 + 1 = 3 problems.
  m.allLevel = {{"Nowhere"}, {"Meadow"}, {"Elsewhere"}};
  m.FightAudio.clear();
  const auto problems = CheckContent(m);
  ASSERT_EQ(problems.size(), 3u) << DescribeProblems(problems);
  // Position 0 means the text begins with this record, so the broken levels come before the fight
  // sounds and in list order.
  EXPECT_EQ(DescribeProblems(problems).find("allLevel[0]: "), 0u);
}

// Every template path the shipped data asset names, with the field that names it.
std::vector<std::pair<std::string, std::string>> TemplatePaths(const json& raw) {
  std::vector<std::pair<std::string, std::string>> out;
  // A template field may be a plain path or an object with the path under "resource". Anything
  // else gives an empty path.
  auto path = [](const json& field) -> std::string {
    if (field.is_string()) return field;
    return field.is_object() && field.contains("resource") ? field.at("resource").get<std::string>() : "";
  };
  // A single field that is absent is left out, while each monster and map below gets an entry even
  // if it names no template.
  for (const char* name : {"toastUI", "FlyCash", "lifeBarUI", "BornMonsterEff", "HitEff", "box"})
    if (raw.contains(name)) out.push_back({name, path(raw.at(name))});
  for (const json& m : raw.value("allMonster", json::array())) out.push_back({"allMonster " + m.value("ID", ""), path(m.value("monster", json()))});
  for (const json& m : raw.value("allMap", json::array())) out.push_back({"allMap " + m.value("ID", ""), path(m.value("map", json()))});
  return out;
}

TEST_F(ContentChecks, ShippedContentKeepsEveryRule) {
  // Read as raw JSON, because the paths have to be looked up before the asset itself is loaded.
  const json raw = engine::ReadJsonFile(engine::Application::dataPath() / "config" / "Matter.json");
  std::string missing;
  // Collects every missing path before deciding, so the skip message names them all.
  for (const auto& [field, path] : TemplatePaths(raw))
    if (engine::Resources::Find<engine::Template>(path).empty()) missing += "\n  " + path + " (" + field + ")";
  // Skipping ends the test here: the rules are checked only when all the named templates are
  // found.
  if (!missing.empty()) GTEST_SKIP() << "templates the data asset names are not in the tree yet:" << missing;
  const std::shared_ptr<Matter> m = engine::Resources::Load<Matter>("config/Matter");
  ASSERT_NE(m, nullptr);
  const auto problems = CheckContent(*m);
  EXPECT_TRUE(problems.empty()) << DescribeProblems(problems);
}

}  // namespace
