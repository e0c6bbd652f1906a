// The player record in the real storage database: its stored form, the unreadable-value
// backup and failing saves.
#include "tests/game/core/CoreTestWorld.h"

#include "engine/core/Log.h"
#include "engine/storage/SqliteDatabase.h"
#include "game/core/PlayerRecordStore.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {

using coretest::CoreWorld;

class PlayerRecord : public CoreWorld {
 protected:
  // Raw access to the save table, below the save store, as another program would see it.
  static void PutRaw(const std::string& key, const std::string& bytes, bool asBlob = false) {
    // A separate connection to the same database file, so a test can store bytes that the save
    // store itself would not write. The saves table must already exist.
    engine::SqliteDatabase db(engine::StorageDatabasePath());
    // The cast keeps the bytes and changes only the stored type from text to blob. An existing row
    // for the key is replaced.
    engine::SqliteStatement put = db.Prepare(
        asBlob ? "INSERT INTO saves(key, data) VALUES(?1, CAST(?2 AS BLOB)) ON CONFLICT(key) DO UPDATE SET data = excluded.data;"
               : "INSERT INTO saves(key, data) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET data = excluded.data;");
    put.BindText(1, key);
    put.BindText(2, bytes);
    put.Step();
  }
  static std::optional<std::string> GetRaw(const std::string& key) {
    engine::SqliteDatabase db(engine::StorageDatabasePath());
    // Reads the bytes as a blob whatever their type, and the type beside them, so "first" stored
    // as text comes back as "first|text". Comparing two results therefore compares both.
    engine::SqliteStatement get = db.Prepare("SELECT CAST(data AS BLOB), typeof(data) FROM saves WHERE key = ?1;");
    get.BindText(1, key);
    // No row gives nullopt, which differs from a row holding an empty value.
    if (!get.Step()) return std::nullopt;
    return get.ColumnText(0) + "|" + get.ColumnText(1);
  }
};

TEST_F(PlayerRecord, StoredFormHasTheRecordsFieldNamesAndNesting) {
  UserData record;
  record.Level = 4;
  record.insertNum = 2;
  record.ADAddBoxNum = 1;
  record.setData.shake = false;
  record.allMonster = {{"Sprout", false}, {"", true}};
  // clickMoreGame and isDefault were never set above, so they show the defaults being written out
  // too. Key order does not matter to the comparison, but a missing or extra field fails it.
  const nlohmann::json expected = nlohmann::json::parse(R"({
      "setData": {"music": true, "shake": false}, "Level": 4, "insertNum": 2, "clickMoreGame": false,
      "isDefault": true, "ADAddBoxNum": 1,
      "allMonster": [{"id": "Sprout", "isADDAdd": false}, {"id": "", "isADDAdd": true}]})");
  ASSERT_TRUE(SavePlayerRecord("GameData", record));
  EXPECT_EQ(engine::SaveStore::LoadJson("GameData"), expected);
}

TEST_F(PlayerRecord, AbsentFieldsKeepNewPlayerValues) {
  // setData is itself incomplete: music is taken from storage while shake keeps its default, so
  // defaults apply inside nested objects as well.
  PutRaw("GameData", R"({"Level": 7, "setData": {"music": false}})");
  const PlayerRecordLoad loaded = LoadPlayerRecord("GameData");
  EXPECT_TRUE(loaded.wasStored);
  EXPECT_EQ(loaded.record.Level, 7);
  EXPECT_FALSE(loaded.record.setData.music);
  EXPECT_TRUE(loaded.record.setData.shake);
  EXPECT_TRUE(loaded.record.isDefault);
  EXPECT_TRUE(loaded.record.allMonster.empty());
}

// A record whose roster list has `slots` empty entries.
std::string RecordWithRoster(int slots) {
  nlohmann::json roster = nlohmann::json::array();
  // Pairs that start with a string build a JSON object, so each entry is {"id": "", "isADDAdd":
  // false}.
  for (int i = 0; i < slots; ++i) roster.push_back({{"id", ""}, {"isADDAdd", false}});
  return nlohmann::json{{"allMonster", roster}}.dump();
}

struct UnreadableCase {
  const char* name;
  std::string bytes;
  // Stores the bytes as a blob, to show that valid JSON is still refused when its stored type is
  // not text.
  bool asBlob;
};

TEST_F(PlayerRecord, UnreadableValueIsMovedAsideByteForByteAndTheNewRecordLoadsNextStart) {
  // Several cases sit just past a limit: 2147483647 fits the field, but the level after it does
  // not, and 10 bought slots or 25 roster entries are one more than the longest record accepted
  // further down.
  const UnreadableCase cases[] = {
      {"not JSON", "{\"Level\": 3, \"setData\": {", false},
      {"JSON of another shape", "[1, 2, 3]", false},
      {"a field of the wrong kind", R"({"Level": "three"})", false},
      {"a negative level", R"({"Level": -1})", false},
      // Numbers that do not fit their 32-bit field are never wrapped into another value.
      {"a level of 2^32 + 5", R"({"Level": 4294967301})", false},
      {"a level of 2^31", R"({"Level": 2147483648})", false},
      {"a level whose next one cannot be shown", R"({"Level": 2147483647})", false},
      {"a level far below the range", R"({"Level": -3000000000})", false},
      {"a level written as a large fraction", R"({"Level": 2.5e9})", false},
      {"an interstitial count of 2^32", R"({"insertNum": 4294967296})", false},
      {"a slot count of 2^32 + 1", R"({"ADAddBoxNum": 4294967297})", false},
      // More roster than the game ever writes: it would hang the start-up building the bar.
      {"one bought slot beyond the limit", R"({"ADAddBoxNum": 10})", false},
      {"the largest slot count", R"({"ADAddBoxNum": 2147483647})", false},
      {"a roster list beyond the limit", RecordWithRoster(25), false},
      {"not text", "{\"Level\": 1}", true},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SaveStore::Delete("GameData");
    // The backup takes the first free number, so one left over from the previous case would push
    // this one to 2.
    engine::SaveStore::Delete("GameData.unreadable.1");
    PutRaw("GameData", c.bytes, c.asBlob);
    // Taken before the load, because loading moves the value away. It includes the stored type, so
    // the backup has to keep text as text and a blob as a blob.
    const std::optional<std::string> original = GetRaw("GameData");
    ASSERT_TRUE(original);
    {
      // The inner block ends this capture before the second start, whose own capture must see no
      // warning at all.
      engine::LogCapture log;
      game().SetGameConfig();
      const auto warnings = log.Messages(engine::LogLevel::Warning);
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find("\"GameData.unreadable.1\""), std::string::npos) << warnings[0];
    }
    EXPECT_EQ(GetRaw("GameData.unreadable.1"), original) << "the backup holds the stored bytes";
    EXPECT_EQ(game().userData.Level, 0) << "a new player";
    EXPECT_EQ(game().userData.allMonster.size(), static_cast<std::size_t>(game().matter->allBox));

    // Any level but 0 would do: it tells the saved record from a fresh one after the restart.
    game().userData.Level = 2;
    game().SaveUserData();
    NextRun();
    engine::LogCapture log;
    game().SetGameConfig();
    // This line reports that an existing player's data was found. It is matched literally, so
    // rewording it in the game breaks the test.
    EXPECT_TRUE(log.Contains("拿取到了老用户数据"));
    EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty());
    EXPECT_EQ(game().userData.Level, 2);
    EXPECT_EQ(GetRaw("GameData.unreadable.1"), original);
    // Lets the next case start from a new run instead of this one's loaded record.
    NextRun();
  }
}

TEST_F(PlayerRecord, TheLongestRosterTheGameWritesLoads) {
  nlohmann::json record = nlohmann::json::parse(RecordWithRoster(24));
  // Both values are the highest accepted; the refused cases above go one past each, with 10 and
  // 25.
  record["ADAddBoxNum"] = 9;
  PutRaw("GameData", record.dump());
  const PlayerRecordLoad loaded = LoadPlayerRecord("GameData");
  EXPECT_TRUE(loaded.wasStored);
  EXPECT_EQ(loaded.record.allMonster.size(), 24u);
  EXPECT_EQ(loaded.record.ADAddBoxNum, 9);
}

TEST_F(PlayerRecord, FieldsOfANewerVersionAreWrittenBackUnchanged) {
  // Unknown fields are placed at three depths: the top level, inside setData and inside one roster
  // entry.
  PutRaw("GameData", R"({"Level": 3, "coins": 120, "skins": {"owned": ["red"]},
      "setData": {"music": false, "voice": 0.5},
      "allMonster": [{"id": "Sprout", "isADDAdd": false, "stars": 2}, {"id": ""}]})");
  game().SetGameConfig();  // loads, completes the roster and saves
  game().userData.Level = 4;
  game().SaveUserData();
  const nlohmann::json stored = engine::SaveStore::LoadJson("GameData");
  EXPECT_EQ(stored.at("Level"), 4) << "the game's own fields carry its values";
  EXPECT_EQ(stored.at("coins"), 120);
  EXPECT_EQ(stored.at("skins"), nlohmann::json::parse(R"({"owned": ["red"]})"));
  EXPECT_EQ(stored.at("setData").at("voice"), 0.5);
  EXPECT_EQ(stored.at("setData").at("music"), false);
  EXPECT_EQ(stored.at("allMonster").at(0).at("stars"), 2);
  // Foreign fields stay with the entry they came from and do not spread to its neighbour.
  EXPECT_FALSE(stored.at("allMonster").at(1).contains("stars"));
  EXPECT_FALSE(stored.at("allMonster").back().contains("stars")) << "slots added by the game have no foreign fields";
}

TEST_F(PlayerRecord, EarlierBackupsAreNeverOverwritten) {
  // The two occupied keys hold no JSON, which does not matter: they only have to be taken, so that
  // the next backup gets number 3.
  PutRaw("GameData.unreadable.1", "first");
  PutRaw("GameData.unreadable.2", "second");
  PutRaw("GameData", "third");
  engine::LogCapture log;
  const PlayerRecordLoad loaded = LoadPlayerRecord("GameData");
  EXPECT_EQ(loaded.backupKey, "GameData.unreadable.3");
  EXPECT_EQ(GetRaw("GameData.unreadable.1"), "first|text");
  EXPECT_EQ(GetRaw("GameData.unreadable.2"), "second|text");
  EXPECT_EQ(GetRaw("GameData.unreadable.3"), "third|text");
  EXPECT_FALSE(GetRaw("GameData")) << "moved, not copied";
  EXPECT_EQ(log.CountContaining("GameData.unreadable.3"), 1u);
}

TEST_F(PlayerRecord, FailedSaveIsOneErrorLineAndTheGameGoesOn) {
  // Loads while the storage still works, so only the later save can fail.
  game().SetGameConfig();
  // The storage folder turns into something no database can be opened in.
  const std::filesystem::path blocker = storage_ / "blocker";
  coretest::WriteFile(blocker, "a file, not a folder");
  // The open database has to be let go first, so that the next save must open one under the new
  // path. That path runs through a plain file, where no folder can be made.
  engine::SaveStore::Close();
  engine::Application::SetPersistentDataPath(blocker / "sub");
  engine::LogCapture log;
  // Counts the interstitial in the record and saves it, which makes it a short way to trigger a
  // save.
  EXPECT_NO_THROW(game().PlayInsertAD(Palvo::PLVIVAdPositionName::IV_Success));
  EXPECT_EQ(game().userData.insertNum, 1) << "the record in memory goes on";
  EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
  // Gives the tear-down a usable storage folder again.
  engine::Application::SetPersistentDataPath(storage_);
}

TEST_F(PlayerRecord, StoreThatCannotBeReadIsNotSavedOver) {
  const std::filesystem::path blocker = storage_ / "blocker";
  coretest::WriteFile(blocker, "a file, not a folder");
  engine::SaveStore::Close();
  engine::Application::SetPersistentDataPath(blocker / "sub");
  engine::LogCapture log;
  // Here the storage is blocked before the first load. The game falls back to a new player's
  // record in memory, at level 0 with allBox roster slots, and does not throw.
  EXPECT_NO_THROW(game().SetGameConfig());
  EXPECT_EQ(game().userData.Level, 0);
  EXPECT_EQ(game().userData.allMonster.size(), static_cast<std::size_t>(game().matter->allBox));
  // Only a lower bound, unlike the single line demanded of a failed save above: start-up may touch
  // the storage more than once.
  EXPECT_GE(log.Messages(engine::LogLevel::Error).size(), 1u);
  engine::Application::SetPersistentDataPath(storage_);
}

}  // namespace
