// The data asset: its three look-ups, its loader, and the shipped content's tables.
#include "tests/game/core/CoreTestWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <optional>
#include <set>

namespace {

using coretest::CoreWorld;

// Supplies game() for the look-up tests; the tables they search are built in a local Matter, so no
// asset file decides their outcome.
class DataAsset : public CoreWorld {};

// Each case runs through both overloads: one is handed the level, the other takes it from the
// player's record. The two must agree.
TEST_F(DataAsset, CheckIsLockUsesTheFirstRecordOfTheSlot) {
  Matter m;
  // Each record is {index, unlockLevel}. A slot is locked while the level is below unlockLevel, so
  // slot 3 is locked at level 2 and open at 3. Slot 5 at level 1 is open by its first record,
  // though its second would still lock it. Slot -1 is matched like any other index.
  m.allBoxUnLockConfig = {{3, 3}, {5, 1}, {5, 9}, {-1, 2}};
  struct Case {
    int index, level;
    bool locked;
  };
  const Case cases[] = {
      {0, 0, false},   // no record: never locked
      {3, 2, true},    {3, 3, false}, {3, 4, false},
      {5, 0, true},    {5, 1, false},  // the second record of slot 5 (level 9) is shadowed
      {-1, 1, true},   {-1, 2, false}, {7, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.CheckIsLock(c.index, c.level), c.locked) << "slot " << c.index << " at level " << c.level;
    // The one-argument overload compares against this field, so it has to be set before that call.
    game().userData.Level = c.level;
    EXPECT_EQ(m.CheckIsLock(c.index), c.locked) << "slot " << c.index << " at the player's level " << c.level;
  }
}

TEST_F(DataAsset, LookUpsAreExactCaseSensitiveAndFirstMatch) {
  // Only the ID and the life are set; the life serves as a marker that tells two types with the
  // same ID apart.
  const auto Type = [](const char* id, std::int32_t life) {
    MonsterConfig type;
    type.ID = id;
    type.lifeNum = life;
    return type;
  };
  Matter m;
  // The two Sprout entries differ in life, so getting 10 rather than 30 proves that the search
  // stops at the first match.
  m.allMonster = {Type("Sprout", 10), Type("Grim", 20),
                  Type("Sprout", 30)};
  m.allMap = {MapConfig{"Meadow", nullptr}, MapConfig{"Frost", nullptr}, MapConfig{"Meadow", nullptr}};
  ASSERT_NE(m.GetMonsterData("Sprout"), nullptr);
  EXPECT_EQ(m.GetMonsterData("Sprout")->lifeNum, 10);
  EXPECT_EQ(m.GetMonsterData("Grim")->lifeNum, 20);
  // Covers the empty string, two other casings, a trailing space and a mere prefix: the look-up
  // neither trims, folds case nor matches partially.
  for (const char* missing : {"", "sprout", "SPROUT", "Sprout ", "Gri"}) EXPECT_EQ(m.GetMonsterData(missing), nullptr) << missing;
  // Comparing addresses shows that the result points into the asset's own vector and is no copy.
  // It is also entry 0, not the second Meadow at entry 2.
  EXPECT_EQ(m.GetMapData("Meadow"), &m.allMap[0]);
  EXPECT_EQ(m.GetMapData("meadow"), nullptr);
  EXPECT_EQ(m.GetMapData(""), nullptr);
  // The empty ID has no special treatment: it returned null above only because no type carried it.
  // Growing the vector may move its elements, so pointers from earlier look-ups must not be used
  // after this line.
  m.allMonster.push_back(Type("", 40));
  ASSERT_NE(m.GetMonsterData(""), nullptr) << "the empty ID matches a type that has it";
  EXPECT_EQ(m.GetMonsterData("")->lifeNum, 40);
}

// Points the engine at a temporary data folder with one clip, one sprite and one template, so that
// each test writes its own config file and can reference real resources.
class DataAssetFile : public CoreWorld {
 protected:
  void SetUp() override {
    // The base set-up goes first and the data path is switched last, so nothing in the base can
    // undo the switch and every file is in place by then.
    CoreWorld::SetUp();
    dir = coretest::MakeTempDir("core-assets");
    std::filesystem::create_directories(dir / "sounds");
    std::filesystem::create_directories(dir / "sprites");
    // Real files are copied because the loader has to decode them. The JSON below names them
    // without an extension: "sounds/click" finds sounds/click.wav.
    std::filesystem::copy_file(assets_ / "sounds" / "btn.wav", dir / "sounds" / "click.wav");
    std::filesystem::copy_file(assets_ / "sprites" / "circle.png", dir / "sprites" / "face.png");
    coretest::WriteFile(dir / "templates" / "thing.json", R"({"name": "Thing"})");
    engine::Application::SetDataPath(dir);
  }
  void TearDown() override {
    // The folder is deleted only after the base has torn down, so its files exist as long as the
    // world does.
    CoreWorld::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

// The JSON mixes both ways to write a reference, an object with "resource" and a bare string, and
// both ways to write a kind. It also leaves fields out to show what absence gives.
TEST_F(DataAssetFile, ReadsEveryKindOfField) {
  coretest::WriteFile(dir / "config" / "Matter.json", R"({
    "BtnAudio": {"resource": "sounds/click"}, "CloseBtnAudio": "sounds/click",
    "FightAudio": [{"resource": "sounds/click"}, "sounds/click"],
    "toastUI": {"resource": "templates/thing"},
    "allMonster": [{"ID": "Sprout", "headIma": {"resource": "sprites/face"}, "color": [0.1, 0.2, 0.3, 1],
                    "lifeNum": 110, "power": 10, "atkCD": 1.25, "monster": {"resource": "templates/thing"},
                    "kind": "Enemy"},
                   {"ID": "Aqua", "kind": 0}],
    "allMap": [{"ID": "Meadow", "map": {"resource": "templates/thing"}}],
    "allLevel": [{"LevelId": "Meadow"}, {"LevelId": "Meadow"}],
    "allBoxUnLockConfig": [{"index": 4, "unlockLevel": 2}],
    "box": {"resource": "templates/thing"},
    "allBox": 5 })");
  // The resource loader takes a name relative to the data path without ".json", whereas LoadMatter
  // in the tests below takes the full file path.
  const std::shared_ptr<Matter> m = engine::Resources::Load<Matter>("config/Matter");
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->BtnAudio, nullptr);
  // The pointers are compared, not the contents: the object form and the bare string must lead to
  // the same shared clip.
  EXPECT_EQ(m->BtnAudio, m->CloseBtnAudio) << "one clip, loaded once";
  EXPECT_EQ(m->FightAudio.size(), 2u);
  EXPECT_EQ(m->ToastAudio, nullptr) << "absent";
  ASSERT_NE(m->toastUI, nullptr);
  EXPECT_EQ(m->toastUI->json().at("name"), "Thing");
  ASSERT_EQ(m->allMonster.size(), 2u);
  const MonsterConfig& sprout = m->allMonster[0];
  EXPECT_EQ(sprout.ID, "Sprout");
  ASSERT_NE(sprout.headIma, nullptr);
  EXPECT_GT(sprout.headIma->width(), 0);
  // Exact equality works here because the JSON decimals, narrowed to float, give the same values
  // as the float literals.
  EXPECT_EQ(sprout.color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(sprout.lifeNum, 110);
  EXPECT_EQ(sprout.power, 10);
  EXPECT_FLOAT_EQ(sprout.atkCD, 1.25f);
  EXPECT_NE(sprout.monster, nullptr);
  EXPECT_EQ(sprout.kind, MonsterKind::Enemy);
  EXPECT_EQ(m->allMonster[1].kind, MonsterKind::Pocket);
  // Aqua's entry has no lifeNum, so it reads as 0 without an error; the loader does not demand the
  // field.
  EXPECT_EQ(m->allMonster[1].lifeNum, 0);
  ASSERT_EQ(m->allMap.size(), 1u);
  // Both levels name Meadow and both are kept: the level list is a sequence, not a set.
  EXPECT_EQ(m->allLevel.size(), 2u);
  ASSERT_EQ(m->allBoxUnLockConfig.size(), 1u);
  EXPECT_EQ(m->allBoxUnLockConfig[0].unlockLevel, 2);
  EXPECT_EQ(m->allBox, 5);
}

// Absent and malformed are different things: a missing field takes its default, while a field that
// is present but wrong raises a DataError carrying the path of that field.
TEST_F(DataAssetFile, AbsentAllBoxIsSixAndBadFieldsNameTheirPath) {
  coretest::WriteFile(dir / "config" / "Matter.json", "{}");
  EXPECT_EQ(LoadMatter(dir / "config" / "Matter.json")->allBox, 6);
  // Paths count list entries from 0, so the bad life of "B", the second monster, is at
  // /allMonster/1/lifeNum. The large numbers would look plausible if cut to 32 bits: 4294967301 is
  // 2^32 + 5 and would become 5, and 4294967302 would become 6, which is also the default of
  // allBox.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"allMonster": [{"ID": "A"}, {"ID": "B", "lifeNum": "many"}]})", "/allMonster/1/lifeNum"},
      {R"({"allMonster": [{"ID": "A", "kind": "Boss"}]})", "/allMonster/0/kind"},
      {R"({"allLevel": {"LevelId": "A"}})", "/allLevel"},
      {R"({"BtnAudio": 3})", "/BtnAudio"},
      {R"({"allBox": "six"})", "/allBox"},
      // Numbers that do not fit their field are errors, never wrapped into another value.
      {R"({"allMonster": [{"ID": "A", "lifeNum": 4294967301}]})", "/allMonster/0/lifeNum"},
      {R"({"allMonster": [{"ID": "A", "power": 2.5e9}]})", "/allMonster/0/power"},
      {R"({"allMonster": [{"ID": "A", "power": -3000000000}]})", "/allMonster/0/power"},
      {R"({"allMonster": [{"ID": "A", "atkCD": 1e300}]})", "/allMonster/0/atkCD"},
      {R"({"allBoxUnLockConfig": [{"index": 0, "unlockLevel": 2147483648}]})", "/allBoxUnLockConfig/0/unlockLevel"},
      {R"({"allBox": 4294967302})", "/allBox"},
  };
  for (const auto& [text, path] : cases) {
    // One file is rewritten for each case, so LoadMatter has to read the disk on every call; a
    // remembered result would report an earlier case's path.
    coretest::WriteFile(dir / "config" / "Bad.json", text);
    try {
      LoadMatter(dir / "config" / "Bad.json");
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted " << text;
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.jsonPath(), path) << e.what();
      EXPECT_NE(e.file().find("Bad.json"), std::string::npos);
    }
  }
}

// A monster's kind is written as its name or its number; anything else is refused.
TEST_F(DataAssetFile, KindIsItsNameOrItsNumber) {
  struct Row {
    const char* kind;  // the JSON text of the field, or nullptr when absent
    // An empty optional means that the loader must refuse the value.
    std::optional<MonsterKind> reads;
  };
  // An explicit null counts as absent and gives Pocket. Names are case-sensitive, so "enemy" is
  // refused, and so are the numbers on either side of 0 and 1.
  const Row rows[] = {
      {R"("Pocket")", MonsterKind::Pocket}, {R"("Enemy")", MonsterKind::Enemy}, {"0", MonsterKind::Pocket},
      {"1", MonsterKind::Enemy},           {nullptr, MonsterKind::Pocket},     {"null", MonsterKind::Pocket},
      {"2", std::nullopt},                 {"-1", std::nullopt},              {R"("enemy")", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind ? row.kind : "absent");
    // The text is pasted in unquoted, so a row brings its own quotes: the row 1 yields {"ID": "A",
    // "kind": 1}, a number, while the row "Enemy" yields a JSON string.
    const std::string monster = row.kind ? std::string(R"({"ID": "A", "kind": )") + row.kind + "}" : R"({"ID": "A"})";
    coretest::WriteFile(dir / "config" / "Kind.json", R"({"allMonster": [)" + monster + "]}");
    if (row.reads) {
      const std::shared_ptr<Matter> m = LoadMatter(dir / "config" / "Kind.json");
      ASSERT_EQ(m->allMonster.size(), 1u);
      EXPECT_EQ(m->allMonster[0].kind, *row.reads);
      continue;
    }
    try {
      LoadMatter(dir / "config" / "Kind.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.jsonPath(), "/allMonster/0/kind") << e.what();
    }
  }
}

// The shipped data asset, read as the game reads it.
class ShippedDataAsset : public CoreWorld {
 protected:
  // Initialised while the fixture is constructed, after the CoreWorld constructor but before
  // SetUp. The data path must already lead to the shipped content at that point.
  const nlohmann::json raw = engine::ReadJsonFile(engine::Application::dataPath() / "config" / "Matter.json");
};

TEST_F(ShippedDataAsset, HasEveryFieldAndItsClipsAndPortraitsLoad) {
  // Presence is checked on the raw JSON because the loader hides it: an absent clip is merely
  // null, and an absent allBox reads as 6.
  for (const char* field : {"CloseBtnAudio", "BtnAudio", "ToastAudio", "addCashAudio", "BornMonsterAudio",
                            "MonsterDieAudio", "flashDoneAudio", "takeTueAudio", "takeFalseAudio", "FightAudio",
                            "toastUI", "FlyCash", "lifeBarUI", "BornMonsterEff", "HitEff", "winAudio", "loseAudio",
                            "allMonster", "allMap", "allLevel", "allBoxUnLockConfig", "box", "allBox"})
    EXPECT_TRUE(raw.contains(field)) << field;
  const std::shared_ptr<Matter> m = engine::Resources::Load<Matter>("config/Matter");
  ASSERT_NE(m, nullptr);
  const std::shared_ptr<engine::AudioClip> roles[] = {m->CloseBtnAudio,   m->BtnAudio,       m->ToastAudio,
                                                      m->addCashAudio,    m->BornMonsterAudio, m->MonsterDieAudio,
                                                      m->flashDoneAudio,  m->takeTueAudio,   m->takeFalseAudio,
                                                      m->winAudio,        m->loseAudio};
  // Clips are told apart by address. Since a resource is loaded once and shared, two roles that
  // name the same file collapse into one entry and the count falls below the number of roles.
  std::set<const engine::AudioClip*> distinct;
  for (const auto& clip : roles) {
    ASSERT_NE(clip, nullptr);
    distinct.insert(clip.get());
  }
  EXPECT_EQ(distinct.size(), std::size(roles)) << "one clip per role";
  EXPECT_GE(m->FightAudio.size(), 2u);
  for (const auto& clip : m->FightAudio) {
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(distinct.count(clip.get()));
  }
  EXPECT_NE(m->lifeBarUI, nullptr) << "the life bar template is part of the core's content";
  EXPECT_NE(m->FlyCash, nullptr);
  for (const MonsterConfig& monster : m->allMonster) {
    ASSERT_NE(monster.headIma, nullptr) << monster.ID;
    EXPECT_GE(monster.headIma->width(), 64) << monster.ID;
  }
}

TEST_F(ShippedDataAsset, TablesUseTheAgreedIdsAndRiseInDifficulty) {
  const std::shared_ptr<Matter> m = engine::Resources::Load<Matter>("config/Matter");
  ASSERT_NE(m, nullptr);
  // Compared by position, so order matters as well as content: a monster added to the asset needs
  // its row at the same place here.
  const std::vector<std::pair<std::string, MonsterKind>> monsters = {
      {"Sprout", MonsterKind::Pocket}, {"Flamo", MonsterKind::Pocket}, {"Aqua", MonsterKind::Pocket},
      {"Rocky", MonsterKind::Pocket},  {"Zappy", MonsterKind::Pocket}, {"Fluff", MonsterKind::Pocket},
      {"Grim", MonsterKind::Enemy},    {"Brute", MonsterKind::Enemy},  {"Shade", MonsterKind::Enemy},
      {"Grub", MonsterKind::Enemy}};
  ASSERT_EQ(m->allMonster.size(), monsters.size());
  std::set<std::vector<float>> colours;
  for (std::size_t i = 0; i < monsters.size(); ++i) {
    const MonsterConfig& c = m->allMonster[i];
    EXPECT_EQ(c.ID, monsters[i].first);
    EXPECT_EQ(c.kind, monsters[i].second) << c.ID;
    EXPECT_GT(c.lifeNum, 0) << c.ID;
    EXPECT_GT(c.power, 0) << c.ID;
    EXPECT_GT(c.atkCD, 0.0f) << c.ID;
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(c.color[k], 0.0f) << c.ID;
      EXPECT_LE(c.color[k], 1.0f) << c.ID;
    }
    // Alpha is left out, so two types that differ only in transparency count as having the same
    // colour.
    colours.insert({c.color.r, c.color.g, c.color.b});
  }
  EXPECT_EQ(colours.size(), monsters.size()) << "every type has a colour of its own";

  // The position in this list is the map's rank, from Meadow at 0 to Volcano at 7, which the level
  // check below relies on.
  const std::vector<std::string> maps = {"Meadow", "Pasture", "Canyon", "Gorge", "Frost", "Glacier", "Caldera", "Volcano"};
  ASSERT_EQ(m->allMap.size(), maps.size());
  for (std::size_t i = 0; i < maps.size(); ++i) EXPECT_EQ(m->allMap[i].ID, maps[i]);
  ASSERT_GE(m->allLevel.size(), 8u);
  // The maps are ordered from easiest to hardest; levels never go back to an easier one.
  std::size_t previous = 0;
  std::set<std::string> used;
  for (const LevelConfig& level : m->allLevel) {
    const auto at = std::find(maps.begin(), maps.end(), level.LevelId);
    // Has to stop the test for an unknown map, since the subtraction below would otherwise give it
    // rank 8, past the last map.
    ASSERT_NE(at, maps.end()) << level.LevelId;
    const std::size_t rank = static_cast<std::size_t>(at - maps.begin());
    // Frost (4) followed by Canyon (2) fails here. An equal rank passes, but the neighbour check
    // further down rules it out, so ranks strictly rise. As every map must also be used, the level
    // list holds each map exactly once, and a further level needs a further map.
    EXPECT_GE(rank, previous) << level.LevelId;
    previous = rank;
    used.insert(level.LevelId);
  }
  EXPECT_EQ(used.size(), maps.size()) << "every map is played";
  // A map played twice in a row is easier the second time (a monster more caught, a slot
  // more): the curve would step back.
  for (std::size_t i = 1; i < m->allLevel.size(); ++i)
    EXPECT_NE(m->allLevel[i].LevelId, m->allLevel[i - 1].LevelId) << "levels " << i << " and " << i + 1;

  EXPECT_EQ(m->allBox, 6);
  EXPECT_FALSE(m->CheckIsLock(0, 0)) << "a new player has a slot to play with";
  int lockedAtStart = 0, lockedLater = 0;
  for (int slot = 0; slot < m->allBox; ++slot) {
    lockedAtStart += m->CheckIsLock(slot, 0) ? 1 : 0;
    // The level count is the highest level tried: with 8 levels, a slot whose unlockLevel is 9
    // would still be locked and fail the test.
    lockedLater += m->CheckIsLock(slot, static_cast<int>(m->allLevel.size())) ? 1 : 0;
  }
  EXPECT_GE(lockedAtStart, 2) << "a few slots open later";
  EXPECT_EQ(lockedLater, 0) << "every slot opens within the level list";
}

// Rounds of blows a side needs to bring the other's life to zero, the player's side hitting double.
float TimeToDefeat(const MonsterConfig& attacker, const MonsterConfig& defender, bool attackerIsPlayers) {
  // The attacker's power must be above zero, which the table test checks for every shipped type;
  // it is the divisor below.
  const int damage = attacker.power * (attackerIsPlayers ? 2 : 1);
  // The cast keeps the fraction that integer division would drop. Life 110 against power 10 on the
  // player's side is 110 / 20 = 5.5, rounded up to 6 blows; at an atkCD of 1.25 that takes 7.5.
  // The same attacker on the enemy side needs 11 blows, 13.75.
  return std::ceil(static_cast<float>(defender.lifeNum) / static_cast<float>(damage)) * attacker.atkCD;
}

TEST_F(ShippedDataAsset, FightsAreFairOneOnOne) {
  // Has to match an ID in the shipped table, otherwise every enemy is held to the other branch
  // below.
  constexpr const char* kFirstLevelsEnemy = "Grub";
  const std::shared_ptr<Matter> m = engine::Resources::Load<Matter>("config/Matter");
  ASSERT_NE(m, nullptr);
  for (const MonsterConfig& enemy : m->allMonster) {
    if (enemy.kind != MonsterKind::Enemy) continue;
    int winners = 0, pockets = 0;
    for (const MonsterConfig& mine : m->allMonster) {
      if (mine.kind != MonsterKind::Pocket) continue;
      ++pockets;
      const float mineWins = TimeToDefeat(mine, enemy, true), enemyWins = TimeToDefeat(enemy, mine, false);
      // A tie counts for the enemy.
      if (mineWins < enemyWins) ++winners;
      // Both sides carry the factor atkCD, so this asks for at least three blows. At 20 damage, an
      // enemy life of 40 falls in two and fails, while 41 needs three and passes.
      EXPECT_GE(mineWins, 3.0f * mine.atkCD) << mine.ID << " against " << enemy.ID << ": no one- or two-blow fights";
    }
    // Integer division: with six Pocket types, three winners are enough.
    EXPECT_GE(winners, pockets / 2) << "most caught monsters can beat " << enemy.ID;
    // The first level's enemy is there to be beaten by whatever was caught; the others beat
    // some monster one on one.
    if (enemy.ID == kFirstLevelsEnemy) {
      EXPECT_EQ(winners, pockets) << enemy.ID;
    } else {
      EXPECT_LT(winners, pockets) << enemy.ID << " beats some monster one on one";
    }
  }
}

}  // namespace
