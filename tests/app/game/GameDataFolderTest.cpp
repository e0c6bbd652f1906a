// What the game keeps in its data folder when a session ends badly: killed on the win panel,
// or started a second time on the same folder. Runs the real executable (GAME_EXE).
#include "GameRunSupport.h"

#include "engine/core/Application.h"
#include "engine/storage/SaveStore.h"

#include <signal.h>

#include <algorithm>

namespace {

class GameDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("game_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    engine::SaveStore::Close();
    std::filesystem::remove_all(dir_);
  }
  nlohmann::json StoredRecord() const {
    engine::SaveStore::Close();
    engine::Application::SetPersistentDataPath(data());
    nlohmann::json record = engine::SaveStore::LoadJson("GameData");
    engine::SaveStore::Close();
    return record;
  }
  std::filesystem::path data() const { return dir_ / "data"; }
  std::filesystem::path dir_;
};

// A one-level autoplay never presses continue: it ends on the win panel. SIGKILL as soon as it
// says "won" (no handler runs, nothing is saved at exit): the win must already be stored.
TEST_F(GameDataFolder, AWinIsStoredWhileTheWinPanelIsUp) {
  Background game(dir_, "win", {"--autoplay", "1", "--seed", "3", "--no-java", "--data-dir", data().string()});
  ASSERT_TRUE(game.WaitFor("): won,", false, 120)) << game.Out() << game.Err();
  game.Signal(SIGKILL);
  game.Wait();
  const nlohmann::json record = StoredRecord();
  EXPECT_EQ(record.at("Level"), 1) << record.dump();
}

// A second copy on a folder another copy is using would save its stale record over the other's.
TEST_F(GameDataFolder, ASecondCopyOnTheSameFolderIsRefusedAndTheFirstKeepsItsRecord) {
  Background first(dir_, "first", {"--headless", "--no-java", "--frames", "2000000000", "--data-dir", data().string()});
  ASSERT_TRUE(first.WaitFor("Main page shown", true, 60)) << first.Err();

  const GameRun second = RunGame("--autoplay 1 --seed 3 --no-java --data-dir '" + data().string() + "'");
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("game: another copy of the game is using the data folder " + data().string()),
            std::string::npos)
      << second.err;
  EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
  EXPECT_EQ(second.out.find("won"), std::string::npos) << "the second copy must not play: " << second.out;

  first.Signal(SIGTERM);
  const int status = first.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 143);

  // Once the first copy is gone the folder is free again, also after a kill.
  const GameRun after = RunGame("--autoplay 1 --seed 3 --no-java --data-dir '" + data().string() + "'");
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(StoredRecord().at("Level"), 1);
}

TEST_F(GameDataFolder, AKilledCopyLeavesTheFolderFree) {
  Background first(dir_, "killed", {"--headless", "--no-java", "--frames", "2000000000", "--data-dir", data().string()});
  ASSERT_TRUE(first.WaitFor("Main page shown", true, 60)) << first.Err();
  first.Signal(SIGKILL);
  first.Wait();
  const GameRun after = RunGame("--autoplay 1 --seed 3 --no-java --data-dir '" + data().string() + "'");
  EXPECT_EQ(after.status, 0) << after.err;
}

}  // namespace
