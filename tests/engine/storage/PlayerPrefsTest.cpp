#include "StorageTestSupport.h"

#include "engine/core/Log.h"
#include "tests/support/FileSizeLimit.h"

#include <gmock/gmock.h>

#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using engine::PlayerPrefs;
using storage_test::StorageTest;

namespace {

class PlayerPrefsTest : public StorageTest {};

TEST_F(PlayerPrefsTest, SavedValuesSurviveAReload) {
  PlayerPrefs::SetInt("mLoginCount", 3);
  PlayerPrefs::SetInt("lowest", INT_MIN);
  PlayerPrefs::SetInt("highest", INT_MAX);
  PlayerPrefs::SetString("Palvo_date", "2024/5/1 12:00:00");
  PlayerPrefs::SetString("name", "玩家 one");
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::Save();

  PlayerPrefs::ReloadFromDisk();

  EXPECT_EQ(PlayerPrefs::GetInt("mLoginCount"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("lowest"), INT_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("highest"), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetString("Palvo_date"), "2024/5/1 12:00:00");
  EXPECT_EQ(PlayerPrefs::GetString("name"), "玩家 one");
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreVisibleButDroppedByReload) {
  PlayerPrefs::SetInt("kept", 1);
  PlayerPrefs::SetInt("deleted", 2);
  PlayerPrefs::Save();

  PlayerPrefs::SetInt("kept", 10);
  PlayerPrefs::SetInt("fresh", 5);
  PlayerPrefs::DeleteKey("deleted");
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 10);
  EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));

  PlayerPrefs::ReloadFromDisk();

  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));
  EXPECT_EQ(PlayerPrefs::GetInt("deleted"), 2);
}

TEST_F(PlayerPrefsTest, DeletionsReachDiskWithSave) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "two");
  PlayerPrefs::SetInt("c", 3);
  PlayerPrefs::Save();

  PlayerPrefs::DeleteKey("a");
  PlayerPrefs::Save();
  PlayerPrefs::ReloadFromDisk();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetString("b"), "two");

  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  PlayerPrefs::ReloadFromDisk();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, AbsentOrOtherTypeReadsAsDefault) {
  PlayerPrefs::SetString("text", "12");
  PlayerPrefs::SetInt("number", 7);

  EXPECT_EQ(PlayerPrefs::GetInt("missing", -4), -4);
  EXPECT_EQ(PlayerPrefs::GetString("missing", "dflt"), "dflt");
  EXPECT_EQ(PlayerPrefs::GetInt("text", 99), 99);
  EXPECT_EQ(PlayerPrefs::GetString("number", "dflt"), "dflt");

  // Setting the other type replaces the value, also on disk.
  PlayerPrefs::SetInt("text", 12);
  PlayerPrefs::Save();
  PlayerPrefs::ReloadFromDisk();
  EXPECT_EQ(PlayerPrefs::GetInt("text"), 12);
  EXPECT_EQ(PlayerPrefs::GetString("text", "dflt"), "dflt");
}

TEST_F(PlayerPrefsTest, ReloadFollowsThePersistentDataPath) {
  PlayerPrefs::SetInt("where", 1);
  PlayerPrefs::Save();

  const auto other = storage_test::MakeScratchDir();
  UseDataDir(other);
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  PlayerPrefs::SetInt("where", 2);
  PlayerPrefs::Save();

  UseDataDir(dir_);
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
  UseDataDir(other);
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 2);
  std::filesystem::remove_all(other);
}

TEST_F(PlayerPrefsTest, UnreadableDatabaseIsReportedAndLeftAlone) {
  // A folder whose database file is garbage before anything opens it.
  const auto broken = storage_test::MakeScratchDir();
  const std::string garbage(4096, 'x');
  { std::ofstream(broken / "storage.db", std::ios::binary) << garbage; }

  engine::LogCapture log;
  UseDataDir(broken);
  EXPECT_EQ(log.CountContaining("PlayerPrefs: cannot load preferences"), 1u);

  // Values still work for this run, but nothing overwrites the file.
  PlayerPrefs::SetInt("k", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
  PlayerPrefs::Save();
  EXPECT_EQ(log.CountContaining("PlayerPrefs: cannot save"), 1u);
  EXPECT_EQ(storage_test::ReadFileBytes(broken / "storage.db"), garbage);

  UseDataDir(dir_);
  std::filesystem::remove_all(broken);
}

// A database whose preferences cannot be read at load leaves this run in memory only, even if
// the database is mended behind its back: nothing is written to it until the next reload.
TEST_F(PlayerPrefsTest, PreferencesThatCouldNotBeLoadedLiveInMemoryUntilTheNextReload) {
  const auto broken = storage_test::MakeScratchDir();
  storage_test::ExecRaw(broken / "storage.db", "CREATE VIEW prefs AS SELECT key, value FROM gone");
  engine::LogCapture log;
  UseDataDir(broken);
  EXPECT_EQ(log.CountContaining("PlayerPrefs: cannot load preferences"), 1u);

  storage_test::ExecRaw(broken / "storage.db", "DROP VIEW prefs");
  storage_test::ExecRaw(broken / "storage.db", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value)");
  PlayerPrefs::SetInt("k", 1);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
  EXPECT_EQ(storage_test::QueryRaw(broken / "storage.db", "SELECT value FROM prefs WHERE key='k'"), "<none>");

  PlayerPrefs::ReloadFromDisk();  // the mended database is used again
  PlayerPrefs::SetInt("k", 2);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(storage_test::QueryRaw(broken / "storage.db", "SELECT value FROM prefs WHERE key='k'"), "2");

  UseDataDir(dir_);
  std::filesystem::remove_all(broken);
}

// The database writer: what one Save() changes on disk. Each case plants rows before this
// process reads the database, lets "another writer" change it behind this process's back,
// makes this process's own changes, saves, and then looks at the rows.
struct WriterCase {
  const char* name;
  std::vector<std::string> before;   // raw SQL before the load
  std::vector<std::string> behind;   // raw SQL after the load (another process)
  std::function<void()> change;      // this process's calls
  std::map<std::string, std::string> expected;  // key -> quote(value), "<none>" when absent
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }

class PlayerPrefsWriterTest : public StorageTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(PlayerPrefsWriterTest, SaveWritesOnlyWhatThisProcessChanged) {
  const WriterCase& c = GetParam();
  PlayerPrefs::SetInt("seed", 0);  // creates the database and its tables
  PlayerPrefs::Save();
  for (const std::string& sql : c.before) storage_test::ExecRaw(dbFile(), sql);
  PlayerPrefs::ReloadFromDisk();
  for (const std::string& sql : c.behind) storage_test::ExecRaw(dbFile(), sql);
  c.change();
  ASSERT_TRUE(PlayerPrefs::Save());
  for (const auto& [key, value] : c.expected) {
    EXPECT_EQ(storage_test::QueryRaw(dbFile(), "SELECT quote(value) FROM prefs WHERE key='" + key + "'"), value)
        << key;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPrefsWriterTest,
    ::testing::Values(
        WriterCase{"KeyAddedByAnotherWriterSurvives", {}, {"INSERT INTO prefs VALUES('other', 5)"},
                   [] { PlayerPrefs::SetInt("mine", 1); },
                   {{"other", "5"}, {"mine", "1"}, {"seed", "0"}}},
        WriterCase{"UnchangedKeyUpdatedByAnotherWriterKeepsItsNewValue",
                   {"INSERT INTO prefs VALUES('shared', 1)"},
                   {"UPDATE prefs SET value = 2 WHERE key = 'shared'"},
                   [] { PlayerPrefs::SetString("mine", "x"); },
                   {{"shared", "2"}, {"mine", "'x'"}}},
        WriterCase{"ValuesOfSkippedTypesStayAsStored",
                   {"INSERT INTO prefs VALUES('real', 1.5)", "INSERT INTO prefs VALUES('blob', x'00ff')",
                    "INSERT INTO prefs VALUES('nothing', NULL)", "INSERT INTO prefs VALUES('big', 4294967297)"},
                   {},
                   [] { PlayerPrefs::SetInt("mine", 1); },
                   {{"real", "1.5"}, {"blob", "X'00FF'"}, {"nothing", "NULL"}, {"big", "4294967297"}}},
        WriterCase{"DeleteKeyRemovesOnlyThatKey",
                   {"INSERT INTO prefs VALUES('a', 1)", "INSERT INTO prefs VALUES('b', 2)"},
                   {},
                   [] { PlayerPrefs::DeleteKey("a"); },
                   {{"a", "<none>"}, {"b", "2"}}},
        WriterCase{"DeleteAllRemovesOnlyTheKeysItRead",
                   {"INSERT INTO prefs VALUES('a', 1)", "INSERT INTO prefs VALUES('big', 4294967297)"},
                   {"INSERT INTO prefs VALUES('late', 3)"},
                   [] { PlayerPrefs::DeleteAll(); },
                   {{"a", "<none>"}, {"big", "<none>"}, {"seed", "<none>"}, {"late", "3"}}},
        WriterCase{"SetThenDeleteLeavesNoRow", {}, {},
                   [] {
                     PlayerPrefs::SetInt("brief", 1);
                     PlayerPrefs::DeleteKey("brief");
                   },
                   {{"brief", "<none>"}}},
        WriterCase{"DeleteThenSetStoresTheNewValue", {"INSERT INTO prefs VALUES('k', 1)"}, {},
                   [] {
                     PlayerPrefs::DeleteKey("k");
                     PlayerPrefs::SetString("k", "again");
                   },
                   {{"k", "'again'"}}},
        WriterCase{"OverwritingASkippedValueReplacesIt", {"INSERT INTO prefs VALUES('real', 1.5)"}, {},
                   [] { PlayerPrefs::SetInt("real", 2); },
                   {{"real", "2"}}},
        // Each Save writes what changed since the last one: a later Save does not repeat it.
        WriterCase{"ASavedSetIsNotWrittenAgain", {}, {},
                   [] {
                     PlayerPrefs::SetInt("k", 1);
                     ASSERT_TRUE(PlayerPrefs::Save());
                     storage_test::ExecRaw(engine::StorageDatabasePath(), "UPDATE prefs SET value = 7 WHERE key = 'k'");
                     PlayerPrefs::SetInt("other", 2);
                   },
                   {{"k", "7"}, {"other", "2"}}},
        WriterCase{"ASavedDeletionIsNotRepeated", {"INSERT INTO prefs VALUES('k', 1)"}, {},
                   [] {
                     PlayerPrefs::DeleteKey("k");
                     ASSERT_TRUE(PlayerPrefs::Save());
                     storage_test::ExecRaw(engine::StorageDatabasePath(), "INSERT INTO prefs VALUES('k', 9)");
                     PlayerPrefs::SetInt("other", 2);
                   },
                   {{"k", "9"}, {"other", "2"}}},
        // A reload drops unsaved changes, deletions as well as sets.
        WriterCase{"ChangesDroppedByAReloadAreNeverWritten",
                   {"INSERT INTO prefs VALUES('kept', 1)", "INSERT INTO prefs VALUES('reset', 1)"}, {},
                   [] {
                     PlayerPrefs::DeleteKey("kept");
                     PlayerPrefs::SetInt("reset", 5);
                     PlayerPrefs::ReloadFromDisk();
                     PlayerPrefs::SetInt("other", 2);
                   },
                   {{"kept", "1"}, {"reset", "1"}, {"other", "2"}}},
        WriterCase{"NothingChangedIsASuccessfulSaveThatWritesNothing", {"INSERT INTO prefs VALUES('k', 1)"},
                   {"UPDATE prefs SET value = 3 WHERE key = 'k'"}, [] {},
                   {{"k", "3"}, {"seed", "0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, IntegerBeyondThirtyTwoBitsReadsAsTheDefaultNeverTruncated) {
  PlayerPrefs::SetInt("seed", 0);
  PlayerPrefs::Save();
  // 2^32 + 1 would read as 1 if cut to its low bits; -2^31 - 1 as 2^31 - 1.
  storage_test::ExecRaw(dbFile(), "INSERT INTO prefs VALUES('big', 4294967297), ('low', -2147483649)");
  PlayerPrefs::ReloadFromDisk();
  EXPECT_EQ(PlayerPrefs::GetInt("big", -7), -7);
  EXPECT_EQ(PlayerPrefs::GetInt("low", -7), -7);
  EXPECT_EQ(PlayerPrefs::GetString("big", "dflt"), "dflt");
  EXPECT_TRUE(PlayerPrefs::HasKey("big"));
}

// A stored value the preferences cannot read (another column type, or an integer beyond 32
// bits) reads as the default and says so in one warning line naming its key, once per load.
TEST_F(PlayerPrefsTest, AValueThatCannotBeReadIsOneWarningNamingItsKey) {
  PlayerPrefs::SetInt("seed", 0);
  PlayerPrefs::Save();
  struct Row {
    const char* key;
    const char* sqlValue;
    const char* why;
  };
  const Row rows[] = {{"real", "2.5", "of a type it does not read"},
                      {"blob", "x'00ff'", "of a type it does not read"},
                      {"null", "NULL", "of a type it does not read"},
                      {"huge", "4294967297", "beyond the 32-bit range"}};
  for (const Row& row : rows)
    storage_test::ExecRaw(dbFile(), std::string("INSERT INTO prefs VALUES('") + row.key + "', " + row.sqlValue + ")");
  engine::LogCapture capture;
  PlayerPrefs::ReloadFromDisk();
  for (const Row& row : rows) {
    EXPECT_EQ(PlayerPrefs::GetInt(row.key, -7), -7) << row.key;
    EXPECT_EQ(capture.CountContaining(std::string("\"") + row.key + "\" is " + row.why), 1u) << row.key;
  }
}

// Writes that fail: each logs one error line naming the database file, keeps the change in
// memory and pending, and (when the database exists) still reads what it holds.
using test_support::FileSizeLimit;

TEST_F(PlayerPrefsTest, FullDiskFailsTheSaveLoudlyAndKeepsTheChangePending) {
  PlayerPrefs::SetInt("kept", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string big(1 << 20, 'p');
  PlayerPrefs::SetString("big", big);
  {
    FileSizeLimit limit(64 * 1024);
    engine::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    const auto errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(dbFile().string()), std::string::npos) << errors[0];
  }
  EXPECT_EQ(PlayerPrefs::GetString("big"), big);
  ASSERT_TRUE(PlayerPrefs::Save());  // the pending change is written once there is room
  PlayerPrefs::ReloadFromDisk();
  EXPECT_EQ(PlayerPrefs::GetString("big"), big);
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
}

TEST_F(PlayerPrefsTest, DatabaseThatCannotBeWrittenIsStillReadAndEverySaveFailsLoudly) {
  for (const bool walMode : {false, true}) {
    SCOPED_TRACE(walMode ? "WAL database" : "rollback-journal database");
    const auto locked = storage_test::MakeScratchDir();
    storage_test::PlantUnwritableDatabase(locked, walMode);
    const auto file = (locked / "storage.db").string();

    engine::LogCapture log;
    UseDataDir(locked);
    // What was saved before reads as saved: this is not a first launch.
    EXPECT_EQ(PlayerPrefs::GetInt("mLoginCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("Palvo_date"), "then");
    EXPECT_EQ(log.CountContaining("cannot be opened for writing"), 1u);

    log.Clear();
    PlayerPrefs::SetInt("mLoginCount", 4);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    const auto errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);  // one line per failed write
    for (const std::string& error : errors) EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_EQ(PlayerPrefs::GetInt("mLoginCount"), 4);

    log.Clear();
    EXPECT_FALSE(engine::SaveStore::Save("GameData", 1));
    EXPECT_EQ(log.CountContaining(file), 1u);

    UseDataDir(dir_);
    std::filesystem::remove_all(locked);
  }
}

// A database opened read-only is opened through a URI: characters that mean something there
// (or cannot stand in one) in the folder's name still name the same file.
TEST_F(PlayerPrefsTest, ADatabaseThatCannotBeWrittenIsReadWhateverItsFolderIsCalled) {
  const char* names[] = {"percent %41 sign", "question ? mark", "hash # sign", "tab\tand del\x7f", "accented \xc3\xa9"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const auto folder = dir_ / name;
    std::filesystem::create_directory(folder);
    storage_test::PlantUnwritableDatabase(folder, false);
    engine::LogCapture log;
    UseDataDir(folder);
    EXPECT_EQ(log.CountContaining("cannot be opened for writing"), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("mLoginCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("Palvo_date"), "then");
    UseDataDir(dir_);
  }
}

// A Save that fails part-way (here a trigger refuses one key) is one transaction: nothing of
// it stays on disk, nothing of it holds the database, and the changes stay pending.
TEST_F(PlayerPrefsTest, ASaveThatFailsPartWayWritesNothingAndHoldsNoLock) {
  PlayerPrefs::SetInt("seed", 0);
  ASSERT_TRUE(PlayerPrefs::Save());
  storage_test::ExecRaw(dbFile(), "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'z refused' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  PlayerPrefs::SetInt("a accepted", 1);
  PlayerPrefs::SetInt("z refused", 2);
  engine::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(storage_test::QueryRaw(dbFile(), "SELECT value FROM prefs WHERE key='a accepted'"), "<none>");

  storage_test::ExecRaw(dbFile(), "DROP TRIGGER refuse");  // another writer gets the database
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(storage_test::QueryRaw(dbFile(), "SELECT value FROM prefs WHERE key='a accepted'"), "1");
  EXPECT_EQ(storage_test::QueryRaw(dbFile(), "SELECT value FROM prefs WHERE key='z refused'"), "2");
}

// Another connection may hold the write lock for a moment (the save store's, another
// process's): a Save waits for it instead of failing.
TEST_F(PlayerPrefsTest, ASaveWaitsForAnotherWriterToFinish) {
  PlayerPrefs::SetInt("seed", 0);
  ASSERT_TRUE(PlayerPrefs::Save());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('theirs', 1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::thread finisher([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  });
  PlayerPrefs::SetInt("mine", 2);
  const bool saved = PlayerPrefs::Save();
  finisher.join();
  sqlite3_close(other);
  EXPECT_TRUE(saved);
  EXPECT_EQ(storage_test::QueryRaw(dbFile(), "SELECT value FROM prefs WHERE key='mine'"), "2");
  EXPECT_EQ(storage_test::QueryRaw(dbFile(), "SELECT value FROM prefs WHERE key='theirs'"), "1");
}

// Databases that cannot be used leave nothing open behind them, however often they are tried.
TEST_F(PlayerPrefsTest, ADatabaseThatCannotBeOpenedLeavesNoFileOpen) {
  auto openFiles = [] {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
  };
  const auto garbage = storage_test::MakeScratchDir();
  { std::ofstream(garbage / "storage.db", std::ios::binary) << std::string(4096, 'x'); }
  const auto unwritable = storage_test::MakeScratchDir();
  storage_test::PlantUnwritableDatabase(unwritable, false);
  engine::LogCapture log;  // the expected error lines stay out of the test's output
  UseDataDir(garbage);
  UseDataDir(unwritable);
  const std::size_t before = openFiles();
  for (int i = 0; i < 10; ++i) {
    UseDataDir(garbage);
    UseDataDir(unwritable);
  }
  EXPECT_EQ(openFiles(), before);
  UseDataDir(dir_);
  std::filesystem::remove_all(garbage);
  std::filesystem::remove_all(unwritable);
}

// A data path that is not a folder: one error line from the preferences, an Io error or a
// failed save from the store, and nothing else.
TEST_F(PlayerPrefsTest, ADataPathThatIsNotAFolderIsOneErrorLine) {
  { std::ofstream(dir_ / "a file") << "x"; }
  engine::LogCapture log;
  UseDataDir(dir_ / "a file");
  const auto errors = log.Messages(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("PlayerPrefs: cannot load preferences"));
  EXPECT_THROW(engine::SaveStore::Exists("GameData"), engine::StorageError);
  EXPECT_FALSE(engine::SaveStore::Save("GameData", 1));
  UseDataDir(dir_);
}

TEST_F(PlayerPrefsTest, CorruptDatabaseIsReportedWithItsFileName) {
  // Enough keys for several pages, then the pages after the first overwritten.
  for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key " + std::to_string(i), std::string(100, 'v'));
  ASSERT_TRUE(PlayerPrefs::Save());
  const auto file = dbFile();
  const auto elsewhere = storage_test::MakeScratchDir();
  UseDataDir(elsewhere);  // closes the connection, so the log is folded into the file
  {
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(4096);
    const std::string garbage(8192, '\xA5');
    bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  engine::LogCapture log;
  UseDataDir(dir_);
  const auto errors = log.Messages(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file.string() + ": "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("malformed"), std::string::npos) << errors[0];
  std::filesystem::remove_all(elsewhere);
}

}  // namespace
