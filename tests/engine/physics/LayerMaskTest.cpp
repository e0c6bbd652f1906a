/*
 * Checks the table that maps layer names to numbers: lookups both ways, masks built from names,
 * and what is left when the settings are bad or absent. The table is shared by the whole process,
 * so each test has to start with it unloaded. From there a test either sets the data path before
 * its first lookup, which triggers the read, or hands a file straight to LoadSettings.
 */
#include "tests/engine/core/EngineFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/LayerSettingsFolder.h"

#include <filesystem>
#include <optional>

using engine::LayerMask;

namespace {

class LayerMaskTest : public ::testing::Test {
 protected:
  // Names loaded by an earlier test would still answer here without the Unload. Creating the
  // folder leaves the data path alone, so a test that wants its own file must call
  // SetDataPath(dir()) itself.
  void SetUp() override {
    LayerMask::Unload();
    settings_.emplace("arena-layers");
  }
  // Resetting the optional runs the folder's destructor, which restores the data path before
  // another test looks up a name.
  void TearDown() override { settings_.reset(); }
  std::filesystem::path Write(const std::string& text) { return settings_->Write(text); }
  const std::filesystem::path& dir() const { return settings_->dir(); }
  std::optional<LayerSettingsFolder> settings_;
};

TEST_F(LayerMaskTest, ProjectSettingsNameTheGameLayers) {
  // The test environment points dataPath at the project's assets.
  EXPECT_EQ(LayerMask::NameToLayer("Plane"), 8);
  EXPECT_EQ(LayerMask::LayerToName(8), "Plane");
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(LayerMask::NameToLayer("plane"), -1) << "names are case-sensitive";
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::GetMask("Default", "Plane"), 1 | (1 << 8));
  // An unknown name adds no bit, so the mask stays 256.
  EXPECT_EQ(LayerMask::GetMask("Plane", "NoSuchLayer"), 1 << 8);
  EXPECT_EQ(LayerMask::GetMask({}), 0);
}

TEST_F(LayerMaskTest, TheFileIsReadOnFirstUseFromTheDataPath) {
  Write(R"({"layers": {"31": "Last", "6": "First"}})");
  engine::Application::SetDataPath(dir());
  EXPECT_EQ(LayerMask::NameToLayer("Last"), 31);
  EXPECT_EQ(LayerMask::GetMask("First"), 1 << 6);
  // Layer 31 lands on the sign bit of the int mask, so the value is -2147483648; the shift is done
  // unsigned and then cast.
  EXPECT_EQ(LayerMask::GetMask("Last"), static_cast<int>(1u << 31));
  EXPECT_EQ(LayerMask::NameToLayer("Plane"), -1) << "only this project's names";
}

TEST_F(LayerMaskTest, BadSettingsAreOneErrorLineAndLeaveTheBuiltInLayers) {
  struct Row {
    const char* text;
    const char* fault;
  };
  const Row rows[] = {
      {"{ not json", "not valid JSON"},
      {R"({"names": {}})", "expected {\"layers\""},
      {R"({"layers": ["Plane"]})", "expected {\"layers\""},
      {R"({"layers": {"x8": "Plane"}})", "/layers/x8: a layer number must be 0..31"},
      {R"({"layers": {"32": "Plane"}})", "/layers/32: a layer number must be 0..31"},
      {R"({"layers": {"2": "Mine"}})", "/layers/2: layers 0..5 are built in"},
      {R"({"layers": {"8": ""}})", "/layers/8: a layer name must be a non-empty text"},
      {R"({"layers": {"8": 7}})", "/layers/8: a layer name must be a non-empty text"},
      {R"({"layers": {"8": "Plane", "9": "Plane"}})", "layer name 'Plane' is used twice"},
      {R"({"layers": {"8": "Default"}})", "layer name 'Default' is used twice"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // A good table goes in before each bad one, so that the check for "Old" below can tell a
    // cleared table from one that never held the name.
    ASSERT_TRUE(LayerMask::LoadSettings(Write(R"({"layers": {"8": "Old"}})")));
    // The capture starts after the good load, so the count of one covers the bad file alone.
    engine::LogCapture capture;
    const auto file = Write(row.text);
    EXPECT_FALSE(LayerMask::LoadSettings(file));
    const auto errors = capture.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr(file.string()));
    EXPECT_THAT(errors[0], ::testing::HasSubstr(row.fault));
    EXPECT_EQ(LayerMask::NameToLayer("Old"), -1) << "a bad file replaces the old names too";
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  }
  EXPECT_FALSE(LayerMask::LoadSettings(dir() / "missing.json"));
}

TEST_F(LayerMaskTest, MissingDefaultFileIsOneWarning) {
  // This subfolder is never created, so the first lookup finds no file.
  engine::Application::SetDataPath(dir() / "nowhere");
  engine::LogCapture capture;
  EXPECT_EQ(LayerMask::NameToLayer("Plane"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::LayerToName(8), "");
  // Three lookups have run by now; one warning means the failed read is remembered, not repeated.
  EXPECT_EQ(capture.Messages(engine::LogLevel::Warning).size(), 1u);
  EXPECT_EQ(capture.CountContaining("layers.json not found"), 1u);
}

}  // namespace
