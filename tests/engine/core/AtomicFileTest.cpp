/*
 * Checks on real files in a per-process temp folder that AtomicFile replaces its destination in
 * one step or not at all. Each test seeds the destination with "old", writes through AtomicFile
 * and then reads the file back and counts the folder's entries. The count shows whether a working
 * file was left beside the destination.
 */
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("arena-atomic-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::size_t EntryCount() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  fs::path dir_;
};

TEST_F(AtomicFileTest, TheDestinationChangesOnlyAtCommitAndKeepsItsPermissions) {
  const fs::path file = dir_ / "shot.png";
  std::ofstream(file) << "old";
  // A mode that is unlikely to be the default for new files, so a commit that lost the old
  // permissions would show.
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  {
    engine::AtomicFile out(file);
    out.Write("new ");
    out.Write("bytes");
    EXPECT_EQ(ReadAll(file), "old");
    out.Commit();
  }
  EXPECT_EQ(ReadAll(file), "new bytes");
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, AFileNeverCommittedLeavesNothingBehind) {
  const fs::path file = dir_ / "recording.bin";
  std::ofstream(file) << "old";
  {
    engine::AtomicFile out(file);
    // The scope ends without Commit, so the destructor has to drop these bytes.
    out.Write("half of it");
  }
  EXPECT_EQ(ReadAll(file), "old");
  EXPECT_EQ(EntryCount(), 1u);

  // A folder that does not exist: the error names the destination.
  try {
    engine::WriteFileAtomically(dir_ / "missing" / "x.bin", "x");
    FAIL() << "no AtomicFileError";
  } catch (const engine::AtomicFileError& error) {
    EXPECT_NE(std::string(error.what()).find("missing/x.bin"), std::string::npos) << error.what();
  }
}

}  // namespace
