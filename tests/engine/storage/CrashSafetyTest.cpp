// Saves made by another process, and that process killed in the middle of saving.
#include "CrashRecord.h"
#include "StorageTestSupport.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using engine::PlayerPrefs;
using engine::SaveStore;

namespace {

// The crash writer with its stdout (and, when asked, its stderr too) and stdin on pipes.
class WriterProcess {
 public:
  WriterProcess(const std::string& mode, const std::filesystem::path& dir, std::vector<std::string> extra = {},
                bool withStderr = false) {
    int out[2];
    int in[2];
    if (pipe(out) != 0 || pipe(in) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (withStderr) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    std::vector<std::string> args = {CRASHING_WRITER_PATH, mode, dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(in[0]);
    output_ = out[0];
    input_ = in[1];
    if (rc != 0) throw std::runtime_error("cannot start the crash writer");
  }

  ~WriterProcess() {
    if (pid_ > 0) Kill();
    close(output_);
    close(input_);
  }

  /// Sends one line to the writer's standard input.
  void Cue() { ASSERT_EQ(write(input_, "\n", 1), 1); }

  /// The generation on the next output line, or -1 when the writer stopped or went quiet.
  int NextGeneration() {
    std::string line;
    for (;;) {
      pollfd pfd{output_, POLLIN, 0};
      if (poll(&pfd, 1, 30000) <= 0) return -1;  // generous bound; a save takes milliseconds
      char c;
      if (read(output_, &c, 1) != 1) return -1;  // the writer has gone
      if (c == '\n') return std::stoi(line);
      line += c;
    }
  }

  /// Everything the writer prints until it closes its output.
  std::string ReadAll() {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(output_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

  void Kill() {
    kill(pid_, SIGKILL);
    Wait();
  }

  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int input_ = -1;
};

class CrashSafetyTest : public storage_test::StorageTest {};

TEST_F(CrashSafetyTest, KilledWriterLeavesTheOldOrTheNewRecord) {
  // Each round the writer first reads what the killed one left, then keeps saving. The kill
  // is placed at a different point of a save each round: the time between two "saving
  // begins" lines is one whole save, and the kill comes that fraction of it later.
  for (double fraction : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    SCOPED_TRACE("kill at " + std::to_string(fraction) + " of a save");
    int lastBegun = 0;
    {
      WriterProcess writer("loop", dir_);
      const int first = writer.NextGeneration();
      const auto firstAt = std::chrono::steady_clock::now();
      lastBegun = writer.NextGeneration();
      ASSERT_GT(first, 0);
      ASSERT_EQ(lastBegun, first + 1);
      const auto period = std::chrono::steady_clock::now() - firstAt;
      std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(period * fraction));
      writer.Kill();
      // Saves that began before the kill landed.
      for (int more; (more = writer.NextGeneration()) > 0;) lastBegun = more;
    }

    // What is stored is the last finished save or the one that was in progress, and whole.
    SaveStore::Close();
    const auto record = SaveStore::Load<crash_test::BigRecord>(crash_test::kRecordKey);
    EXPECT_TRUE(record.generation == lastBegun - 1 || record.generation == lastBegun) << record.generation;
    EXPECT_TRUE(crash_test::IsConsistent(record));

    PlayerPrefs::ReloadFromDisk();
    const int prefGeneration = PlayerPrefs::GetInt(crash_test::kGenerationPref);
    EXPECT_TRUE(prefGeneration == lastBegun - 1 || prefGeneration == lastBegun) << prefGeneration;
    EXPECT_EQ(PlayerPrefs::GetString(crash_test::kPayloadPref), crash_test::MakePrefPayload(prefGeneration));

    EXPECT_EQ(storage_test::QueryRaw(dbFile(), "PRAGMA integrity_check"), "ok");
  }
}

TEST_F(CrashSafetyTest, PreferencesSetButNotSavedAreWrittenAtNormalExit) {
  WriterProcess writer("exit-unsaved", dir_);
  const int status = writer.Wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  PlayerPrefs::ReloadFromDisk();
  EXPECT_EQ(PlayerPrefs::GetInt(crash_test::kGenerationPref), 42);
}

// A preference set but never saved is written at a normal exit when the database can take
// it; when it cannot, the process still exits normally, leaves the file as it was and says
// once that the preferences were not saved.
TEST_F(CrashSafetyTest, UnsavedPreferencesAtExitAreWrittenOrReportedOnce) {
  struct Row {
    const char* what;
    void (*plant)(const std::filesystem::path& dir);
    bool saved;  // "k" is stored afterwards; otherwise the file is left as it was
    std::size_t exitErrors;
  };
  const Row rows[] = {
      {"a healthy database", [](const std::filesystem::path&) {}, true, 0},
      {"a database that is not one",
       [](const std::filesystem::path& dir) { std::ofstream(dir / "storage.db", std::ios::binary) << std::string(4096, 'x'); },
       false, 0},
      {"a database that cannot be written",
       [](const std::filesystem::path& dir) { storage_test::PlantUnwritableDatabase(dir, true); }, false, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto folder = storage_test::MakeScratchDir();
    row.plant(folder);
    const std::string before = storage_test::ReadFileBytes(folder / "storage.db");
    WriterProcess writer("set-and-exit", folder, {"k", "5"}, /*withStderr=*/true);
    const std::string output = writer.ReadAll();
    const int status = writer.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    std::size_t exitErrors = 0;
    for (std::size_t at = 0; (at = output.find("cannot save preferences at exit", at)) != std::string::npos; ++at)
      ++exitErrors;
    EXPECT_EQ(exitErrors, row.exitErrors) << output;
    if (row.saved) {
      EXPECT_EQ(storage_test::QueryRaw(folder / "storage.db", "SELECT value FROM prefs WHERE key='k'"), "5");
    } else {
      EXPECT_EQ(storage_test::ReadFileBytes(folder / "storage.db"), before);
    }
    std::filesystem::remove_all(folder);
  }
}

// A fresh process whose very first call reads a preference sees what was saved.
TEST_F(CrashSafetyTest, AFreshProcessReadsSavedPreferencesOnItsFirstCall) {
  PlayerPrefs::SetInt("saved", 17);
  ASSERT_TRUE(PlayerPrefs::Save());
  WriterProcess reader("print-int", dir_, {"saved"});
  EXPECT_EQ(reader.NextGeneration(), 17);
  const int status = reader.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(CrashSafetyTest, ANormalExitLeavesEverythingInTheDatabaseFileAlone) {
  // This process keeps no connection to the folder: the writer's is the last to close.
  const auto elsewhere = storage_test::MakeScratchDir();
  UseDataDir(elsewhere);
  WriterProcess writer("exit-unsaved", dir_);
  const int status = writer.Wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // A backup that copies only the database file is complete.
  const auto backup = storage_test::MakeScratchDir();
  std::filesystem::copy_file(dir_ / "storage.db", backup / "storage.db");
  const auto copy = backup / "storage.db";
  EXPECT_EQ(storage_test::QueryRaw(copy, "SELECT value FROM prefs WHERE key='generation'"), "42");
  EXPECT_EQ(storage_test::QueryRaw(copy, "SELECT json_extract(data, '$.generation') FROM saves WHERE key='ExitData'"),
            "42");
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "storage.db-wal", ec)) << "the write-ahead log was not checkpointed";
  std::filesystem::remove_all(backup);
  UseDataDir(dir_);
  std::filesystem::remove_all(elsewhere);
}

TEST_F(CrashSafetyTest, TwoProcessesOnOneDataFolderKeepEachOthersKeys) {
  // The other process reads the folder first, so both hold a view that misses the other's keys.
  WriterProcess other("set-on-cue", dir_, {"other", "2"});
  ASSERT_EQ(other.NextGeneration(), 1);
  PlayerPrefs::ReloadFromDisk();
  PlayerPrefs::SetInt("mine", 1);
  ASSERT_TRUE(PlayerPrefs::Save());

  other.Cue();  // saves "other" over a view without "mine"
  const int status = other.Wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  PlayerPrefs::SetInt("mine later", 3);  // saved over a view without "other"
  ASSERT_TRUE(PlayerPrefs::Save());

  PlayerPrefs::ReloadFromDisk();
  EXPECT_EQ(PlayerPrefs::GetInt("mine"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("other"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("mine later"), 3);
}

}  // namespace
