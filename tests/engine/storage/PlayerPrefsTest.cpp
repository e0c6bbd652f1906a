#include "StorageTestSupport.h"

#include "engine/core/Log.h"

#include <climits>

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

}  // namespace
