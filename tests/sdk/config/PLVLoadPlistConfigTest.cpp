/*
 * Writes property list files into a scratch folder, loads them through PLVLoadPlistConfig and
 * checks the ordered key/value pairs that come back. The same content is loaded as XML and as
 * binary, by region, by full path or as a packaged text resource, and compared with one tree built
 * in code. Other cases cover absent files, reader errors and null values. The last test passes the
 * pairs on to PLVLoadConfig::ParseConfigsInner, the step that fills the static string fields. The
 * fixture points the application's data path at the scratch folder, so files must be written
 * before a load.
 */
#include "sdk/config/PLVLoadPlistConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "ConfigTestFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "sdk/config/PLVLoadConfig.h"
#include "sdk/config/StaticStringsKey.h"
#include "sdk/plist/PLVPlist.h"

namespace {

using namespace Palvo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every kind at the top level, and reals inside containers, in both encodings.
const char* const kXmlConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>ratio</key><real>0.1</real>
  <key>app_name</key><string>Arena</string>
  <key>plx_age</key><integer>12</integer>
  <key>enabled</key><true/>
  <key>since</key><date>2024-03-05T10:20:30Z</date>
  <key>blob</key><data>AAEC</data>
  <key>weights</key><array><real>0.1</real><real>2.5</real></array>
  <key>nested</key><dict><key>inner</key><real>0.1</real></dict>
</dict>
</plist>
)";

// Mirrors kXmlConfig entry by entry and in the same order. It serves both as the expected result
// and as the source of the binary file, so a change to either must be made in the other.
PlistValue ExpectedTree() {
  using namespace std::chrono;
  PlistDictionary nested;
  nested.Add("inner", 0.1);
  PlistDictionary root;
  root.Add("ratio", 0.1);
  root.Add("app_name", "Arena");
  root.Add("plx_age", std::int32_t{12});
  root.Add("enabled", true);
  root.Add("since", PlistDate(sys_days(year(2024) / 3 / 5) + hours(10) + minutes(20) + seconds(30)));
  root.Add("blob", PlistData{0, 1, 2});
  root.Add("weights", PlistArray{0.1, 2.5});
  root.Add("nested", std::move(nested));
  return root;
}

std::vector<std::string> Keys(const std::vector<PlayerPrefPair>& pairs) {
  std::vector<std::string> keys;
  for (const auto& pair : pairs) keys.push_back(pair.Key);
  return keys;
}

void ExpectConfigPairs(const std::vector<PlayerPrefPair>& pairs) {
  // The match is ordered, and everything below indexes by position, so a wrong key list must end
  // the helper here. The assertion leaves only this helper; the calling test goes on.
  ASSERT_THAT(Keys(pairs), ElementsAre("ratio", "app_name", "plx_age", "enabled", "since", "blob", "weights", "nested"));
  const PlistValue tree = ExpectedTree();
  // The tree is a named local so that it outlives the reference taken through the pointer from As.
  const PlistDictionary& expected = *tree.As<PlistDictionary>();

  // The top-level real is narrowed: the float nearest 0.1, no longer a double.
  ASSERT_EQ(pairs[0].Value->kind(), PlistKind::Real32);
  // An exact comparison is right here: 0.1f widened to double is about 0.1000000015, not 0.1. The
  // kind check comes first because the pointer from As is dereferenced.
  EXPECT_EQ(*pairs[0].Value->As<float>(), 0.1f);
  // Everything else arrives unchanged, nested reals still in double precision.
  for (std::size_t i = 1; i < pairs.size(); ++i) EXPECT_EQ(*pairs[i].Value, expected.EntryAt(i).value) << pairs[i].Key;
  // Positions follow the key order asserted at the top: 2 is plx_age and 6 is weights. The kinds
  // are checked on their own to pin the width of the numbers.
  EXPECT_EQ(pairs[2].Value->kind(), PlistKind::Integer32);
  EXPECT_EQ(pairs[6].Value->As<PlistArray>()->at(0).kind(), PlistKind::Real64);
}

class LoadPlistConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Region files and resources are both looked up below this folder, so it has to be set before
    // a test loads anything.
    engine::Application::SetDataPath(dir_.path());
    engine::Resources::UnloadAll();  // resource names repeat across tests with other folders
  }
  void TearDown() override { engine::Resources::UnloadAll(); }

  // Built before SetUp and, as the first member, destroyed after TearDown and after dir_, so it
  // spans whatever a test does to static state.
  config_test::SdkStateGuard guard_;
  config_test::ScratchDir dir_;
};

TEST_F(LoadPlistConfigTest, ReadsRegionFileInBothEncodings) {
  dir_.Write("Configs/CN/plv_config.plist", kXmlConfig);
  const auto binary = PLVPlist::writeBinary(ExpectedTree());
  // Built from the byte range because binary plists can contain zero bytes, at which a C string
  // would end.
  dir_.Write("Configs/GB/plv_config.plist", std::string(binary.begin(), binary.end()));

  // Both files have the same name and extension, so the encoding has to be recognised from the
  // content. CN holds the XML and GB the binary form.
  for (const char* region : {"CN", "GB"}) {
    SCOPED_TRACE(region);
    ExpectConfigPairs(PLVLoadPlistConfig::GetPalvoConfig("plv_config", region));
  }
}

TEST_F(LoadPlistConfigTest, ReadsPackagedTextResource) {
  // The file is written with its extension but asked for without it, as resource names leave the
  // extension out.
  dir_.Write("Configs/CN/plv_config.xml", kXmlConfig);
  ExpectConfigPairs(PLVLoadPlistConfig::GetAllFromXML("Configs/CN/plv_config"));
  // A leading separator names the same resource.
  ExpectConfigPairs(PLVLoadPlistConfig::GetAllFromXML("/Configs/CN/plv_config"));
}

TEST_F(LoadPlistConfigTest, MissingFileIsOneErrorLineWhateverTheDebugSwitch) {
  // With debug logging off, the error line must still appear.
  StaticOtherConfig::IsDebugLog = false;
  // Files under CN are decoys: a lookup for GB must not fall back to another region or to another
  // file name.
  dir_.Write("Configs/CN/other.plist", kXmlConfig);
  dir_.Write("Configs/CN/plv_config.txt", kXmlConfig);  // a resource, but not the file tested
  const std::string missing = PLVLoadPlistConfig::resourcePath() + "/Configs/GB/plv_config.plist";
  // Each row pairs a load with the path its message must show. The second row passes a folder
  // where a file is wanted. The last passes an empty name, so its message is just " Not Exist!"
  // with the leading space.
  const std::pair<std::function<std::vector<PlayerPrefPair>()>, std::string> rows[] = {
      {[] { return PLVLoadPlistConfig::GetPalvoConfig("plv_config", "GB"); }, missing},
      {[&] { return PLVLoadPlistConfig::GetAllFromPlist(dir_.path().string()); }, dir_.path().string()},
      {[] { return PLVLoadPlistConfig::GetAllFromXML("Configs/CN/plv_config"); }, "Configs/CN/plv_config"},
      {[] { return PLVLoadPlistConfig::GetAllFromXML(""); }, ""},
  };
  for (const auto& [load, shownPath] : rows) {
    // A new capture for each row keeps the count of one below from including lines of earlier
    // rows.
    engine::LogCapture log;
    EXPECT_THAT(load(), IsEmpty()) << shownPath;
    EXPECT_EQ(log.Messages(engine::LogLevel::Error), std::vector<std::string>{shownPath + " Not Exist!"});
    // Counts entries of every level, so an extra warning or debug line fails as well.
    EXPECT_EQ(log.Entries().size(), 1u);
  }
}

TEST_F(LoadPlistConfigTest, ReaderErrorsAndNonDictionaryRootsReachTheCaller) {
  const auto broken = dir_.Write("broken.plist", "<plist><dict><key>a</key></dict></plist>");
  // Header and one object make 11 bytes, too short to hold the 32-byte trailer that ends a binary
  // plist.
  const auto truncated = dir_.Write("truncated.plist", "bplist00\xD1\x01\x02");
  // Well formed in itself; only the kind of its root is wrong, which separates this case from the
  // parse errors.
  const auto arrayRoot = dir_.Write("array.plist", "<plist><array><integer>1</integer></array></plist>");
  EXPECT_THROW(PLVLoadPlistConfig::GetAllFromPlist(broken.string()), PlistError);
  EXPECT_THROW(PLVLoadPlistConfig::GetAllFromPlist(truncated.string()), PlistError);
  // Caught by hand rather than with EXPECT_THROW, because the kind and text of the error are
  // checked too.
  try {
    PLVLoadPlistConfig::GetAllFromPlist(arrayRoot.string());
    ADD_FAILURE() << "an array root gave no error";
  } catch (const PlistError& e) {
    EXPECT_EQ(e.kind(), PlistErrorKind::Type);
    EXPECT_THAT(e.what(), ::testing::HasSubstr("not a dictionary"));
  }
  dir_.Write("Configs/GB/bad.xml", "<plist><dict><key>a</key><bogus/></dict></plist>");
  EXPECT_THROW(PLVLoadPlistConfig::GetAllFromXML("Configs/GB/bad"), PlistError);
}

TEST_F(LoadPlistConfigTest, TopLevelNullKeepsItsKey) {
  // Binary dictionary {"a": null}: the binary reader keeps null dictionary values.
  const std::string bytes(
      "bplist00"
      "\xD1\x01\x02"  // object 0: dictionary, key 1, value 2
      "\x51\x61"      // object 1: "a"
      "\x00"          // object 2: null
      "\x08\x0B\x0D"  // offset table
      "\x00\x00\x00\x00\x00\x00\x01\x01"
      "\x00\x00\x00\x00\x00\x00\x00\x03"
      "\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x0E",
      49);
  // The length passed above is needed because the data contains zero bytes. It adds up as 8 for
  // the header, 3 + 2 + 1 for the objects, 3 for the offset table and 32 for the trailer, 49 in
  // all.
  const auto file = dir_.Write("null.plist", bytes);
  const auto pairs = PLVLoadPlistConfig::GetAllFromPlist(file.string());
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].Key, "a");
  // A null entry is a real value object whose kind is null, not a null pointer. The assertion
  // guards the dereference that follows.
  ASSERT_NE(pairs[0].Value, nullptr);
  EXPECT_TRUE(pairs[0].Value->IsNull());
  EXPECT_EQ(pairs[0].ValueText(), "");
}

TEST_F(LoadPlistConfigTest, PlistPairsFillStaticTableWithTheirTextForms) {
  dir_.Write("Configs/CN/plv_config.plist", R"(<plist><dict>
    <key>AD_APPID</key><integer>123</integer>
    <key>plx_age</key><real>12.5</real>
    <key>plx_theme</key><false/>
  </dict></plist>)");
  engine::LogCapture log;
  const auto pairs = PLVLoadPlistConfig::GetPalvoConfig("plv_config", "CN");
  EXPECT_THAT(log.Entries(), IsEmpty()) << "the plist loader writes no debug lines";
  EXPECT_EQ(StaticStringsKey::PALVO_SDK_APPID, "") << "nor does it fill the table";

  // Only this call writes the fields. It maps file keys to fields and stores text: integer 123
  // under AD_APPID becomes "123" in PALVO_SDK_APPID, and false becomes "False".
  PLVLoadConfig::ParseConfigsInner(pairs);
  EXPECT_EQ(StaticStringsKey::PALVO_SDK_APPID, "123");
  EXPECT_EQ(StaticStringsKey::PlayerAge, "12.5");
  EXPECT_EQ(StaticStringsKey::GameTheme, "False");
}

}  // namespace
