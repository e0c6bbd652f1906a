#include "StorageTestSupport.h"

#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

using engine::DataFolderLock;
using Result = engine::DataFolderLock::Result;

namespace {

class DataFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = storage_test::MakeScratchDir(); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeUntilItGoes) {
  const auto folder = dir_ / "not" / "yet" / "there";
  auto first = std::make_unique<DataFolderLock>();
  ASSERT_EQ(first->Acquire(folder), Result::Held);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(first->Acquire(folder), Result::Held) << "taking a held lock again keeps it";

  // Another holder (another open of the file, as another process would have) is refused.
  DataFolderLock second;
  EXPECT_EQ(second.Acquire(folder), Result::TakenByAnother);
  EXPECT_EQ(second.Acquire(folder), Result::TakenByAnother);

  // The next start must be able to open the lock file again: its owner reads and writes it.
  struct stat info {};
  ASSERT_EQ(::stat((folder / "storage.lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0600, 0600u);
  EXPECT_EQ(info.st_mode & 07000, 0u);

  first.reset();  // the holder goes: the lock with it
  EXPECT_EQ(second.Acquire(folder), Result::Held);
  DataFolderLock third;
  EXPECT_EQ(third.Acquire(folder), Result::TakenByAnother);
}

// A process started without standard input gets descriptor 0 for the first file it opens:
// the lock file may be that one and must work the same.
TEST_F(DataFolderLockTest, ALockFileOnDescriptorZeroWorksTheSame) {
  struct StdinClosed {
    int saved = ::dup(0);
    StdinClosed() { ::close(0); }
    ~StdinClosed() {
      ::dup2(saved, 0);
      ::close(saved);
    }
  } closed;
  ASSERT_GE(closed.saved, 0);
  auto first = std::make_unique<DataFolderLock>();
  ASSERT_EQ(first->Acquire(dir_), Result::Held);
  ASSERT_EQ(::fcntl(0, F_GETFD), FD_CLOEXEC) << "the lock file did not get descriptor 0";
  EXPECT_EQ(first->Acquire(dir_), Result::Held);
  DataFolderLock second;
  EXPECT_EQ(second.Acquire(dir_), Result::TakenByAnother);
  first.reset();
  EXPECT_EQ(second.Acquire(dir_), Result::Held);
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeMadeFails) {
  { std::ofstream(dir_ / "a file") << "x"; }
  DataFolderLock lock;
  EXPECT_EQ(lock.Acquire(dir_ / "a file" / "data"), Result::Failed);
  // A failure holds nothing: the next attempt somewhere usable takes the lock.
  EXPECT_EQ(lock.Acquire(dir_ / "data"), Result::Held);
}

}  // namespace
