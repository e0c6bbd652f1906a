// The game refuses content it cannot be played with: one line naming the record and field,
// status 1, before any scene is loaded. Each case is a copy of the shipped assets with one
// fault (ARENA_ASSETS points the game at the copy).
#include "GameRunSupport.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& file) { return json::parse(SlurpFile(file)); }
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }
// The edit gets the parsed document by reference, and the whole file is then rewritten from it.
// Only valid JSON can come out this way, so the cases that need text JSON cannot hold change the
// raw file instead.
void EditJson(const fs::path& file, const std::function<void(json&)>& edit) {
  json j = ReadJson(file);
  edit(j);
  WriteText(file, j.dump(1));
}

// breakIt receives the root of the copied assets rather than one file, so a case may change,
// rewrite or delete anything below it.
struct ContentCase {
  const char* name;
  std::function<void(const fs::path& assets)> breakIt;
  std::string says;  // a part of the one line
};

TEST(GameContentTest, BrokenContentIsOneLineAndStatusOneBeforeAnySceneLoads) {
  const fs::path shipped = fs::path(PROJECT_ASSETS);
  auto matter = [](const fs::path& a) { return a / "config" / "Matter.json"; };
  // Turns an edit of the parsed Matter.json into a breakIt. The edit is captured by copy because
  // the parameter is gone by the time the returned lambda runs.
  auto inMatter = [matter](std::function<void(json&)> edit) {
    return [matter, edit](const fs::path& a) { EditJson(matter(a), edit); };
  };
  // The life that does not fit is 2^32 + 5: cut to 32 bits it would read as a believable 5, so
  // this case tells a refusal from a silent wrap.
  const std::vector<ContentCase> cases = {
      {"a level naming a missing map", inMatter([](json& m) { m["allLevel"][0]["LevelId"] = "Nowhere"; }),
       "allLevel[0]: names the map \"Nowhere\""},
      {"no levels", inMatter([](json& m) { m["allLevel"] = json::array(); }), "allLevel: is empty"},
      {"no monsters", inMatter([](json& m) { m["allMonster"] = json::array(); }), "allMonster: is empty"},
      {"a missing spawned monster", inMatter([](json& m) { m["allMonster"][0]["ID"] = "Sproot"; }),
       "names the monster \"Sprout\""},
      {"no roster slots", inMatter([](json& m) { m["allBox"] = 0; }), "allBox: is 0"},
      {"a monster of no power", inMatter([](json& m) { m["allMonster"][0]["power"] = 0; }),
       "allMonster[0] Sprout power: is 0"},
      {"a monster of no life", inMatter([](json& m) { m["allMonster"][0]["lifeNum"] = -5; }),
       "allMonster[0] Sprout lifeNum: is -5"},
      {"a life that does not fit", inMatter([](json& m) { m["allMonster"][0]["lifeNum"] = 4294967301LL; }),
       "/allMonster/0/lifeNum"},
      {"a number beyond a double",
       [matter](const fs::path& a) {
         std::string text = SlurpFile(matter(a));
         // The 12 characters replaced are exactly "atkCD": 1.2 with its quotes. If the shipped
         // file no longer holds that text, find gives npos and replace throws, so the case cannot
         // pass unbroken. 1e400 is valid JSON syntax but above the largest double, about 1.8e308.
         text.replace(text.find("\"atkCD\": 1.2"), 12, "\"atkCD\": 1e400");
         WriteText(matter(a), text);
       },
       "/allMonster/0/atkCD"},
      {"NaN", [matter](const fs::path& a) {
         std::string text = SlurpFile(matter(a));
         // NaN is no JSON token, so the parse itself fails and the expected message names no
         // field.
         text.replace(text.find("\"atkCD\": 1.2"), 12, "\"atkCD\": NaN");
         WriteText(matter(a), text);
       },
       "not valid JSON"},
      {"a field of the wrong kind", inMatter([](json& m) { m["allBox"] = "six"; }), "/allBox"},
      {"a monster that cannot walk",
       [](const fs::path& a) {
         EditJson(a / "templates" / "monsters" / "Sprout.json", [](json& t) {
           for (json& c : t["components"])
             if (c["type"] == "NavMeshAgent") c["speed"] = -1;
         });
       },
       "allMonster[0] Sprout NavMeshAgent.speed: is -1"},
      {"a missing map template", [](const fs::path& a) { fs::remove(a / "templates" / "maps" / "Meadow.json"); },
       "allMap[0] Meadow: has no map template"},
      {"a map without waves",
       [](const fs::path& a) {
         EditJson(a / "templates" / "maps" / "Meadow.json", [](json& t) {
           // The Map component may sit on any node, so the walk visits the children too. It is a
           // std::function because a lambda cannot call itself by its own name.
           std::function<void(json&)> clear = [&](json& node) {
             // Indexing a mutable json object with a missing key inserts a null there, so each key
             // is checked before it is read.
             if (node.contains("components"))
               for (json& c : node["components"])
                 if (c["type"] == "Map") c["allLevelPart"] = json::array();
             if (node.contains("children"))
               for (json& child : node["children"]) clear(child);
           };
           clear(t);
         });
       },
       "allMap[0] Meadow: has no waves"},
  };
  const fs::path root = fs::path(::testing::TempDir()) / ("game_content_" + std::to_string(::getpid()));
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy. Otherwise the faults would add up, and a template
    // deleted by one case would still be missing in the next.
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(shipped, root / "assets", fs::copy_options::recursive);
    c.breakIt(root / "assets");
    const GameRun run = RunGame("--headless --no-java --frames 3 --data-dir '" + (root / "data").string() + "'",
                                "ARENA_ASSETS='" + (root / "assets").string() + "'");
    // RunGame reports -1 for a process ended by a signal, so a crash does not count as a refusal.
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> lines = run.ErrLinesStartingWith("game: ");
    // Exactly one line is wanted, and the checks below read lines[0], so the test stops here when
    // there is none.
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_EQ(lines[0].rfind("game: the content cannot be played: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_EQ(run.out.find("Loaded scene"), std::string::npos) << "no scene may start: " << run.out;
  }
  fs::remove_all(root);
}

}  // namespace
