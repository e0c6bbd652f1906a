// The asset reader with its two backends: the assets folder and one zip archive of it. Bad
// archives are built here with libzip and then damaged byte by byte, as a broken download or a
// hostile package would be.
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Spill(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// A zip archive of (name, bytes) entries, deflated.
void WriteZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  fs::remove(file);
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
  }
  ASSERT_EQ(zip_close(archive), 0);
}

// Rewrites the 4-byte little-endian field at `offset` of every record with `signature`
// (local file headers 0x04034b50, central directory headers 0x02014b50).
void PatchRecords(std::string& zip, std::uint32_t signature, std::size_t offset, std::uint32_t value) {
  for (std::size_t at = 0; at + offset + 4 <= zip.size(); ++at) {
    std::uint32_t found;
    std::memcpy(&found, zip.data() + at, 4);
    if (found != signature) continue;
    for (int i = 0; i < 4; ++i) zip[at + offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
  }
}

// Claims `size` inflated bytes for every entry, in the local and the central headers alike (so
// the archive stays consistent and only the data tells).
void DeclareSize(std::string& zip, std::uint32_t size) {
  PatchRecords(zip, 0x04034b50, 22, size);
  PatchRecords(zip, 0x02014b50, 24, size);
}

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("assets_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    saved_ = engine::Application::dataPath();
  }
  void TearDown() override {
    engine::Application::SetDataPath(saved_);
    engine::Resources::UnloadAll();
    fs::remove_all(dir_);
  }
  // Makes `file` the assets root.
  fs::path Mount(const std::string& file) {
    const fs::path root = dir_ / file;
    engine::Application::SetDataPath(root);
    return root;
  }

  fs::path dir_;
  fs::path saved_;
};

TEST_F(AssetsTest, AnArchiveEntryReadsUnderAssetsAndAnythingElseIsAPlainFile) {
  const std::string matter = R"({"speed": 3})";
  WriteZip(dir_ / "game.zip", {{"assets/config/Matter.json", matter}, {"assets/sounds/hit.wav", std::string(3000, 'x')},
                               {"top.txt", "outside the assets folder"}});
  const fs::path root = Mount("game.zip");
  Spill(dir_ / "fixture.json", "[1]");

  EXPECT_EQ(engine::ReadAsset(root / "config" / "Matter.json"), matter);
  EXPECT_EQ(engine::ReadAsset(root / "sounds" / "hit.wav"), std::string(3000, 'x'));
  EXPECT_EQ(engine::ReadJsonFile(root / "config/./Matter.json")["speed"], 3);
  EXPECT_EQ(engine::ReadAsset(dir_ / "fixture.json"), "[1]");  // beside the archive: a file
  EXPECT_TRUE(engine::AssetExists(root / "config" / "Matter.json"));
  EXPECT_FALSE(engine::AssetExists(root / "config"));  // a folder is no asset
  EXPECT_FALSE(engine::AssetExists(root / "top.txt"));  // only what is under assets/
  EXPECT_EQ(engine::ListAssets(), (std::vector<std::string>{"config/Matter.json", "sounds/hit.wav"}));
  EXPECT_EQ(engine::AssetLocation(root / "config" / "Matter.json"), root.string() + "!/assets/config/Matter.json");
}

// Every way an archive can be bad ends in one AssetError that names the archive and, where one
// entry is at fault, that entry.
TEST_F(AssetsTest, BadArchivesAreOneErrorNamingTheArchiveAndTheEntry) {
  const std::string text(20000, 'a');  // deflates to a few dozen bytes
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* read;     // the asset read ("" : the archive is refused at CheckAssetRoot)
    const char* where;    // expected in the message after the archive's path
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"truncated",
       [&](const fs::path& f) {
         WriteZip(f, {{"assets/a.json", text}});
         std::string zip = Slurp(f);
         Spill(f, zip.substr(0, zip.size() - 30));  // the end of the central directory is cut off
       },
       "", "", "not a readable zip archive"},
      {"not a zip at all", [&](const fs::path& f) { Spill(f, "just text"); }, "", "", "not a readable zip archive"},
      {"name climbing out",
       [&](const fs::path& f) { WriteZip(f, {{"assets/ok.json", "{}"}, {"assets/../../evil.json", "{}"}}); }, "",
       "!/assets/../../evil.json", "climbs out"},
      {"absolute name", [&](const fs::path& f) { WriteZip(f, {{"/etc/evil", "x"}}); }, "", "!//etc/evil", "absolute"},
      {"missing entry", [&](const fs::path& f) { WriteZip(f, {{"assets/a.json", "{}"}}); }, "b.json",
       "!/assets/b.json", "no such entry"},
      {"inflates beyond its declared size",
       [&](const fs::path& f) {
         WriteZip(f, {{"assets/a.json", text}});
         std::string zip = Slurp(f);
         DeclareSize(zip, 100);
         Spill(f, zip);
       },
       "a.json", "!/assets/a.json", "inflates beyond the 100 bytes it declares"},
      {"declares more than an asset may have",
       [&](const fs::path& f) {
         WriteZip(f, {{"assets/a.json", text}});
         std::string zip = Slurp(f);
         DeclareSize(zip, 0xF0000000u);
         Spill(f, zip);
       },
       "a.json", "!/assets/a.json", "more than the 64 MiB"},
      {"damaged data",
       [&](const fs::path& f) {
         WriteZip(f, {{"assets/a.json", text}});
         std::string zip = Slurp(f);
         zip[50] = static_cast<char>(zip[50] ^ 0x55);  // inside the deflated stream (after the 43-byte header)
         Spill(f, zip);
       },
       "a.json", "!/assets/a.json", "damaged data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path root = Mount(std::string("bad_") + std::to_string(&c - cases.data()) + ".zip");
    c.make(root);
    try {
      engine::CheckAssetRoot();
      ASSERT_STRNE(c.read, "") << "the archive was taken";
      const std::string bytes = engine::ReadAsset(root / c.read);
      ADD_FAILURE() << "read " << bytes.size() << " bytes";
    } catch (const engine::AssetError& e) {
      EXPECT_THAT(e.what(), HasSubstr(root.string() + c.where)) << e.what();
      EXPECT_THAT(e.what(), HasSubstr(c.reason)) << e.what();
    }
  }
}

TEST_F(AssetsTest, ARootThatIsNeitherFolderNorArchiveIsRefusedAtTheCheck) {
  const fs::path root = Mount("nothing_here.zip");
  try {
    engine::CheckAssetRoot();
    ADD_FAILURE() << "taken";
  } catch (const engine::AssetError& e) {
    EXPECT_EQ(e.where(), root.string());
  }
}

TEST_F(AssetsTest, ResourcesLoadFromTheArchiveAndAMissingOneNamesTheEntryItLookedFor) {
  WriteZip(dir_ / "game.zip",
           {{"assets/config/Speed.json", R"({"value": 7})"},
            {"assets/templates/Crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})"}});
  const fs::path root = Mount("game.zip");
  const auto json = engine::Resources::Load<nlohmann::json>("config/Speed");
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["value"], 7);
  EXPECT_TRUE(engine::Resources::Load<engine::Template>("templates/Crate"));

  engine::LogCapture capture;
  EXPECT_FALSE(engine::Resources::Load<nlohmann::json>("config/Missing"));
  EXPECT_EQ(capture.Count("Resources.Load: 'config/Missing' not found (no " + root.string() +
                          "!/assets/config/Missing.json)"),
            1u);
}

// The real content: the packed archive holds the folder's every file, byte for byte.
TEST_F(AssetsTest, ThePackedArchiveHoldsTheAssetsFolderByteForByte) {
  const fs::path folder = saved_;
  const std::vector<std::string> inFolder = engine::ListAssets();
  ASSERT_GT(inFolder.size(), 20u);
  engine::Application::SetDataPath(ASSETS_ARCHIVE);
  engine::CheckAssetRoot();
  ASSERT_EQ(engine::ListAssets(), inFolder);
  for (const std::string& name : inFolder)
    EXPECT_EQ(engine::ReadAsset(fs::path(ASSETS_ARCHIVE) / name), Slurp(folder / name)) << name;
}

}  // namespace
