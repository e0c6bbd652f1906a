/*
 * Checks that records saved through SaveStore come back equal from the SQLite database under the
 * persistent data path, and that failures surface as the right StorageError kind or as a false
 * result. A typical test saves a sample record, makes the store reopen or move, then loads and
 * compares by value. Raw SQL helpers plant bad data and inspect rows without going through the
 * store. The data path is shared state, so a test that points it elsewhere sets it back to dir_
 * before removing its folders.
 */
#include "StorageTestSupport.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using engine::SaveStore;
using engine::StorageError;
using storage_test::StorageTest;

namespace {

struct Settings {
  bool music = true;
  bool shake = true;
  bool operator==(const Settings&) const = default;
};
// Generates the JSON conversions by field name. Reading requires each listed field to be present,
// so an incomplete object throws instead of keeping the defaults above.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Settings, music, shake)

struct Progress {
  int level = 0;
  std::string name;
  std::vector<std::string> roster;
  Settings set;
  bool operator==(const Progress&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, level, name, roster, set)

Progress SampleProgress() { return {7, "捕捉者", {"slime", "", "wolf"}, {false, true}}; }

// Turns the outcome of a load into a value the tests can compare. If nothing is thrown, the test
// is marked failed and Io is returned only because a value is needed; callers here expect Missing
// or Unreadable, so their comparison fails too.
StorageError::Kind LoadErrorKind(const std::string& key) {
  try {
    SaveStore::Load<Progress>(key);
  } catch (const StorageError& error) {
    return error.kind();
  }
  ADD_FAILURE() << "Load of \"" << key << "\" did not throw";
  return StorageError::Kind::Io;
}

class SaveStoreTest : public StorageTest {};

TEST_F(SaveStoreTest, RecordSurvivesReopen) {
  EXPECT_FALSE(SaveStore::Exists("GameData"));
  SaveStore::Save("GameData", SampleProgress());
  // Closing first means the checks below have to open the database again and read what was stored
  // there.
  SaveStore::Close();

  EXPECT_TRUE(SaveStore::Exists("GameData"));
  EXPECT_EQ(SaveStore::Load<Progress>("GameData"), SampleProgress());
}

TEST_F(SaveStoreTest, SaveReplacesTheWholeRecordAndKeysAreIndependent) {
  SaveStore::Save("GameData", SampleProgress());
  SaveStore::Save("Other", Progress{1, "b", {}, {}});
  Progress changed = SampleProgress();
  changed.level = 8;
  // The roster shrinks from three entries to two, so a save that merged with the old record would
  // leave "wolf" behind and fail the comparison.
  changed.roster.pop_back();
  SaveStore::Save("GameData", changed);
  SaveStore::Close();

  EXPECT_EQ(SaveStore::Load<Progress>("GameData"), changed);
  EXPECT_EQ(SaveStore::Load<Progress>("Other").name, "b");
  EXPECT_TRUE(SaveStore::Delete("Other"));
  // The row is already gone, so a repeated delete returns false rather than throwing.
  EXPECT_FALSE(SaveStore::Delete("Other"));
  EXPECT_FALSE(SaveStore::Exists("Other"));
  EXPECT_TRUE(SaveStore::Exists("GameData"));
}

TEST_F(SaveStoreTest, MissingKeyIsAnError) {
  EXPECT_EQ(LoadErrorKind("GameData"), StorageError::Kind::Missing);
}

struct BadRow {
  const char* what;
  // A complete SQL literal with its own quotes, since it is spliced unescaped into the UPDATE;
  // this lets a case plant NULL or a blob as well as text.
  const char* sqlValue;  // planted as the stored data of "GameData"
  friend void PrintTo(const BadRow& row, std::ostream* out) { *out << row.what; }
};

class SaveStoreBadRowTest : public SaveStoreTest, public ::testing::WithParamInterface<BadRow> {};

TEST_P(SaveStoreBadRowTest, UnreadableRecordIsReportedAndKeptAsItWas) {
  // The save creates the table and the row that the raw UPDATE then damages.
  SaveStore::Save("GameData", SampleProgress());
  storage_test::ExecRaw(dbFile(), std::string("UPDATE saves SET data = ") + GetParam().sqlValue +
                                      " WHERE key = 'GameData';");
  // quote() renders NULL, blobs and text differently, so comparing the two strings also catches a
  // change of type.
  const std::string before = storage_test::QueryRaw(dbFile(), "SELECT quote(data) FROM saves WHERE key='GameData'");

  EXPECT_TRUE(SaveStore::Exists("GameData"));
  EXPECT_EQ(LoadErrorKind("GameData"), StorageError::Kind::Unreadable);
  EXPECT_EQ(storage_test::QueryRaw(dbFile(), "SELECT quote(data) FROM saves WHERE key='GameData'"), before);
}

// The cases fail at different stages: TruncatedJson is not parseable, while WrongFieldType parses
// but holds "three" where an int is needed. The names become test names, so they must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rows, SaveStoreBadRowTest,
    ::testing::Values(BadRow{"TruncatedJson", "'{\"level\": 3, \"name\"'"},
                      BadRow{"EmptyText", "''"},
                      BadRow{"WrongFieldType", "'{\"level\":\"three\",\"name\":\"\",\"roster\":[],\"set\":{\"music\":true,\"shake\":true}}'"},
                      BadRow{"MissingField", "'{\"level\":3}'"},
                      BadRow{"NotAnObject", "'[1,2,3]'"},
                      BadRow{"Null", "NULL"},
                      BadRow{"Blob", "X'00FF7B'"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SaveStoreTest, RecordThatCannotBeEncodedIsAnErrorAndKeepsTheOldOne) {
  SaveStore::Save("GameData", SampleProgress());
  Progress bad = SampleProgress();
  // The bytes 0xff and 0xfe never occur in UTF-8, so the JSON library refuses to serialise this
  // string. That is an exception, unlike a database failure, which makes Save return false.
  bad.name = "\xff\xfe not utf-8";
  try {
    SaveStore::Save("GameData", bad);
    FAIL() << "Save of a non-UTF-8 string did not throw";
  } catch (const StorageError& error) {
    EXPECT_EQ(error.kind(), StorageError::Kind::Unwritable);
  }
  EXPECT_EQ(SaveStore::Load<Progress>("GameData"), SampleProgress());
}

TEST_F(SaveStoreTest, UnusableDatabaseIsAnIoErrorAndTheFileIsLeftAlone) {
  const auto broken = storage_test::MakeScratchDir();
  const std::string garbage(4096, 'x');
  { std::ofstream(broken / "storage.db", std::ios::binary) << garbage; }
  engine::Application::SetPersistentDataPath(broken);

  // Same idea as LoadErrorKind for an arbitrary call, but the fallback is Missing because Io is
  // the expected answer here.
  auto kindOf = [](auto call) {
    try {
      call();
    } catch (const StorageError& error) {
      return error.kind();
    }
    ADD_FAILURE() << "no StorageError thrown";
    return StorageError::Kind::Missing;
  };
  EXPECT_EQ(kindOf([] { SaveStore::Exists("GameData"); }), StorageError::Kind::Io);
  EXPECT_EQ(kindOf([] { SaveStore::Load<Progress>("GameData"); }), StorageError::Kind::Io);
  // A save reports its failure by its result and one line naming the file.
  engine::LogCapture log;
  EXPECT_FALSE(SaveStore::Save("GameData", SampleProgress()));
  EXPECT_EQ(log.CountContaining("SaveStore: cannot save \"GameData\""), 1u);
  EXPECT_EQ(log.CountContaining((broken / "storage.db").string()), 1u);
  EXPECT_EQ(storage_test::ReadFileBytes(broken / "storage.db"), garbage);

  engine::Application::SetPersistentDataPath(dir_);
  std::filesystem::remove_all(broken);
}

TEST_F(SaveStoreTest, StoreFollowsThePersistentDataPath) {
  SaveStore::Save("GameData", SampleProgress());
  const auto other = storage_test::MakeScratchDir();

  engine::Application::SetPersistentDataPath(other);
  EXPECT_FALSE(SaveStore::Exists("GameData"));
  engine::Application::SetPersistentDataPath(dir_);
  EXPECT_TRUE(SaveStore::Exists("GameData"));

  SaveStore::Close();
  std::filesystem::remove_all(other);
}

TEST_F(SaveStoreTest, PreferencesAndRecordsShareOneDatabase) {
  SaveStore::Save("GameData", SampleProgress());
  engine::PlayerPrefs::SetInt("mPassCount", 4);
  engine::PlayerPrefs::Save();

  EXPECT_EQ(storage_test::QueryRaw(dbFile(), "SELECT value FROM prefs WHERE key='mPassCount'"), "4");
  // json_extract works only if the record is stored as JSON that SQLite can read; 7 is the
  // sample's level.
  EXPECT_EQ(storage_test::QueryRaw(dbFile(), "SELECT json_extract(data, '$.level') FROM saves WHERE key='GameData'"),
            "7");
}


// When the store lets go of a database (Close, or the data path moving away, even to a folder
// whose database cannot be opened), its connection is closed: with no other connection on that
// file, the write-ahead log is checkpointed and a copy of the database file alone is complete.
struct LetGo {
  const char* what;
  // A plain function pointer, so the lambdas given for it cannot capture; whatever they need comes
  // in through scratch.
  void (*leave)(const std::filesystem::path& scratch);
  friend void PrintTo(const LetGo& way, std::ostream* out) { *out << way.what; }
};

class SaveStoreLetGoTest : public SaveStoreTest, public ::testing::WithParamInterface<LetGo> {};

// Saves in a fresh folder, leaves it in the way the parameter says, then reads a copy of the
// database file made without its side files. A record still sitting only in the log would be
// missing from that copy.
TEST_P(SaveStoreLetGoTest, TheDatabaseItLeavesHoldsEveryRecordInItsFileAlone) {
  // The preferences keep their connection on dir_: the store is alone on this folder.
  const auto folder = storage_test::MakeScratchDir();
  const auto scratch = storage_test::MakeScratchDir();
  engine::Application::SetPersistentDataPath(folder);
  ASSERT_TRUE(SaveStore::Save("GameData", SampleProgress()));
  // Without this precondition, the later check that the log is gone would pass even if nothing had
  // been checkpointed.
  ASSERT_TRUE(std::filesystem::exists(folder / "storage.db-wal")) << "the fixture expects a write-ahead log";

  GetParam().leave(scratch);

  EXPECT_FALSE(std::filesystem::exists(folder / "storage.db-wal")) << "the write-ahead log was not checkpointed";
  // The copy has its own name because scratch may already hold a storage.db made by the way of
  // leaving.
  std::filesystem::copy_file(folder / "storage.db", scratch / "copy.db");
  EXPECT_EQ(storage_test::QueryRaw(scratch / "copy.db", "SELECT json_extract(data, '$.name') FROM saves WHERE key='GameData'"),
            SampleProgress().name);

  engine::Application::SetPersistentDataPath(dir_);
  // With the path back on dir_, closing releases whatever the store still has open before the
  // folders are deleted.
  SaveStore::Close();
  std::filesystem::remove_all(folder);
  std::filesystem::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SaveStoreLetGoTest,
    ::testing::Values(LetGo{"Close", [](const std::filesystem::path&) { SaveStore::Close(); }},
                      LetGo{"PathMovesToAnotherFolder",
                            [](const std::filesystem::path& scratch) {
                              engine::Application::SetPersistentDataPath(scratch);
                              // Uses the store once at the new path, so the test covers a move
                              // followed by an access, not the path setter alone.
                              EXPECT_FALSE(SaveStore::Exists("GameData"));
                            }},
                      LetGo{"PathMovesToAnUnusableDatabase",
                            [](const std::filesystem::path& scratch) {
                              { std::ofstream(scratch / "storage.db", std::ios::binary) << std::string(4096, 'x'); }
                              engine::Application::SetPersistentDataPath(scratch);
                              // Opening the new database fails, yet the old connection must still
                              // have been closed for the checks that follow to hold.
                              EXPECT_THROW(SaveStore::Exists("GameData"), StorageError);
                            }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
