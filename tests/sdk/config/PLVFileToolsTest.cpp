/*
 * Exercises reading a configuration file by URL, from building the address out of the data path to
 * fetching the bytes from a zip archive or a plain folder. Tests of PLVFileTools first set the
 * data path and then ask for a relative name, while tests of FetchUrlFile pass a complete URL and
 * need no data path. A failed read shows as an empty optional from FetchUrlFile but as empty text
 * from KinroWebRequestFile. Every test works in its own scratch folder.
 */
#include "sdk/config/PLVFileTools.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <utility>
#include <vector>

#include "ConfigTestFiles.h"
#include "engine/core/Log.h"
#include "sdk/config/UrlFile.h"

namespace {

using Palvo::FetchUrlFile;
using Palvo::PLVFileTools;

// A zip archive at `path` holding `entries` (name -> bytes); stored, not compressed, when
// `store` is set, so a test can find and damage the bytes of an entry.
void WriteZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
              bool store = false) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // The ASSERT_ macros return from the function on failure, which is why this helper returns void.
  ASSERT_NE(archive, nullptr) << error;
  for (const auto& [name, bytes] : entries) {
    // The last argument 0 tells libzip not to free the buffer. It does not copy it either, so the
    // bytes in `entries` have to stay alive until zip_close has read them.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    ASSERT_NE(source, nullptr);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << zip_strerror(archive);
    if (store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // libzip writes the archive only here; until then no entry is on disk.
  ASSERT_EQ(zip_close(archive), 0);
}

// Reads in binary so that archive bytes come through unchanged.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixed start of the reminder line; the tests append the full URL after the closing " : ".
const std::string kReminder =
    "[Error] Warning: If an exception occurs, check whether the "
    "「Assets/StreamingAssets/Configs/plv_config.properties」 file exists : ";

class FileToolsTest : public ::testing::Test {
 protected:
  // Declared before the folder, so it saves the old data path before a test changes it and
  // restores it last, once the folder is removed.
  config_test::SdkStateGuard guard_;
  config_test::ScratchDir dir_;
};

// base.apk is never created here: the URL is built as text, without looking at the disk.
TEST_F(FileToolsTest, FileUrlPointsIntoThePackagedAssets) {
  engine::Application::SetDataPath(dir_.path() / "base.apk");
  EXPECT_EQ(PLVFileTools::GetFileURL("Configs/CN/plv_config.properties"),
            "jar:file://" + dir_.path().string() + "/base.apk!/assets/Configs/CN/plv_config.properties");
}

TEST_F(FileToolsTest, ReadsEntryOfPackageArchive) {
  const auto package = dir_.path() / "base.apk";
  // Entries sit below "assets/" in the archive, while callers ask for the name without that
  // prefix.
  WriteZip(package, {{"assets/Configs/CN/plv_config.properties", "app_name=zipped\n"},
                     {"classes.dex", "dex"}});
  engine::Application::SetDataPath(package);
  engine::LogCapture log;
  EXPECT_EQ(PLVFileTools::KinroWebRequestFile("Configs/CN/plv_config.properties"), "app_name=zipped\n");
  // The reminder is logged at error level even though the read succeeded, and exactly once.
  EXPECT_EQ(log.Messages(engine::LogLevel::Error),
            std::vector<std::string>{kReminder + PLVFileTools::GetFileURL("Configs/CN/plv_config.properties")});
}

// With a folder as data path the file lies directly below it, with no assets folder in between.
TEST_F(FileToolsTest, ReadsFileBelowUnpackedDataFolder) {
  dir_.Write("Configs/GB/plv_config.properties", "app_name=folder\n");
  engine::Application::SetDataPath(dir_.path());
  EXPECT_EQ(PLVFileTools::KinroWebRequestFile("Configs/GB/plv_config.properties"), "app_name=folder\n");
}

TEST_F(FileToolsTest, FailedRequestReturnsEmptyTextAndStillWritesReminder) {
  const auto package = dir_.path() / "base.apk";
  WriteZip(package, {{"assets/other.txt", "x"}});
  // Three ways to fail: an archive without the entry, a folder without the file, and a path that
  // does not exist.
  for (const auto& dataPath : {package, dir_.path(), dir_.path() / "nowhere"}) {
    engine::Application::SetDataPath(dataPath);
    engine::LogCapture log;
    EXPECT_EQ(PLVFileTools::KinroWebRequestFile("Configs/CN/plv_config.properties"), "") << dataPath;
    EXPECT_EQ(log.Count(kReminder + PLVFileTools::GetFileURL("Configs/CN/plv_config.properties")), 1u);
  }
}

TEST_F(FileToolsTest, UrlForms) {
  const auto plain = dir_.Write("plain.txt", "plain bytes");
  dir_.Write("assets-folder/Configs/x.txt", "below folder");
  // Lies beside assets-folder, for the row whose ".." steps climb out of that folder.
  dir_.Write("outside.txt", "outside");
  const auto package = dir_.path() / "app.zip";
  WriteZip(package, {{"assets/Configs/x.txt", "in archive"}, {"assets/Configs/", ""}, {"top.txt", "top"}});
  // Begins with the letters of a zip signature but has no archive structure behind them.
  const auto notZip = dir_.Write("not-a.zip", "PK but not really");
  const std::string d = dir_.path().string();
  const std::string jar = "jar:file://" + package.string();

  // For a folder in place of an archive, the leading "assets/" of the entry is optional: both
  // spellings reach assets-folder/Configs/x.txt. Other schemes and an empty URL give no value.
  const std::pair<std::string, std::optional<std::string>> rows[] = {
      {plain.string(), "plain bytes"},
      {"file://" + plain.string(), "plain bytes"},
      {"file://" + d + "/missing.txt", std::nullopt},
      {jar + "!/assets/Configs/x.txt", "in archive"},
      {jar + "!/top.txt", "top"},
      {jar + "!/assets/Configs/missing.txt", std::nullopt},
      {jar + "!/assets/Configs/", std::nullopt},  // a folder entry holds no text
      {jar + "!/", std::nullopt},
      {jar, std::nullopt},  // no entry separator
      {"jar:file://" + notZip.string() + "!/assets/x", std::nullopt},
      {"jar:file://" + d + "/assets-folder!/assets/Configs/x.txt", "below folder"},
      {"jar:file://" + d + "/assets-folder!/Configs/x.txt", "below folder"},
      {"jar:file://" + d + "/assets-folder!/assets/../../outside.txt", std::nullopt},
      {"jar:file://" + d + "/assets-folder!/assets/Configs", std::nullopt},  // a folder
      {"jar:http://example.invalid/a.jar!/x", std::nullopt},
      {"http://localhost/plain.txt", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [url, expected] : rows) EXPECT_EQ(FetchUrlFile(url), expected) << url;
}

TEST_F(FileToolsTest, DamagedArchiveEntryIsNotReturned) {
  const auto package = dir_.path() / "damaged.apk";
  const std::string content = "app_name=intact-content-for-the-check\n";
  // Stored without compression, so the text can be found as it is in the archive's bytes.
  WriteZip(package, {{"assets/c.properties", content}}, /*store=*/true);
  std::string bytes = ReadAll(package);
  const std::size_t at = bytes.find("intact");
  ASSERT_NE(at, std::string::npos);
  // One byte changes and the length stays the same, so "intact" becomes "Xntact" and only the
  // checksum can give the damage away.
  bytes[at] = 'X';  // the stored data no longer matches its checksum
  dir_.Write("damaged.apk", bytes);
  EXPECT_EQ(FetchUrlFile("jar:file://" + package.string() + "!/assets/c.properties"), std::nullopt);
}

}  // namespace
