/*
 * Checks how properties files under the data path end up in the StaticStringsKey fields, in the
 * returned key/value pairs and in the debug log. The fixture tests write small files into a
 * scratch folder, load them through PLVLoadConfig and then compare the three results. The fields
 * are process-wide statics that a load overwrites but does not clear first, so each test starts
 * from cleared fields and a test looping over several loads has to clear them itself or expect a
 * new value each time. A second group of tests runs the same loaders on the real assets, once as a
 * folder and once as a packed archive.
 */
#include "sdk/config/PLVLoadConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ConfigTestFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/config/PLVFileTools.h"
#include "sdk/config/PLVLoadPropertiesConfig.h"
#include "sdk/config/StaticStringsKey.h"

namespace {

using namespace Palvo;
using config_test::kCnFile;
using config_test::kGbFile;
using ::testing::IsEmpty;

// Drops the order of the pairs, so two loads can be compared by content alone. A key that occurs
// twice keeps its last value.
std::map<std::string, std::string> AsMap(const std::vector<PlayerPrefPair>& pairs) {
  std::map<std::string, std::string> out;
  for (const auto& pair : pairs) out[pair.Key] = pair.ValueText();
  return out;
}

// Looks a field up by its name in the table, so rows can name fields as plain text. An unknown
// name records a failure but does not stop the test; the caller goes on with an empty string.
std::string FieldValue(std::string_view name) {
  for (const auto& field : StaticStringsKey::Fields())
    if (field.name == name) return *field.value;
  ADD_FAILURE() << "no field " << name;
  return {};
}

class LoadConfigTest : public ::testing::Test {
 protected:
  // Runs after guard_ has saved the old data path, so the scratch path is never the one that gets
  // restored.
  void SetUp() override { engine::Application::SetDataPath(dir_.path()); }
  // Joins with a literal slash because the log lines are compared as exact text.
  std::string Full(const std::string& relative) const { return dir_.path().string() + "/" + relative; }

  // Declared before dir_ and therefore destroyed after it: the folder is deleted first, then the
  // old data path and debug switch come back and the fields are cleared.
  config_test::SdkStateGuard guard_;
  config_test::ScratchDir dir_;
};

TEST_F(LoadConfigTest, EveryKnownKeyFillsItsField) {
  // key text -> field; both native-advertisement keys land in PALVO_SDK_NATIVEID.
  const std::pair<const char*, const char*> rows[] = {
      {"app_name", "AppName"},
      {"package_name", "BundleId"},
      {"um_app_key", "UMENG_APPKEY"},
      {"channel", "UMENG_CHANNELID"},
      {"ga_key", "GA_gameKey"},
      {"ga_secretkey", "GA_secretKey"},
      {"tenjin_api_key", "TENJIN_KEY"},
      {"admob_id", "Admob_AppID"},
      {"ad_appid", "PALVO_SDK_APPID"},
      {"ad_appkey", "PALVO_SDK_APPKEY"},
      {"ad_interstital_id", "PALVO_SDK_INTERID"},
      {"ad_reward_id", "PALVO_SDK_REWARDID"},
      {"ad_splash_id", "PALVO_SDK_SPLASHID"},
      {"ad_templete_natvie_id", "PALVO_SDK_NATIVEID"},
      {"ad_banner_id", "PALVO_SDK_BANNERID"},
      {"ad_native_banner_id", "PALVO_SDK_NATIVEBANNERID"},
      {"ad_native_splash_id", "PALVO_SDK_NATIVESPLASHID"},
      {"plx_age", "PlayerAge"},
      {"plx_theme", "GameTheme"},
      {"plx_url_privacy", "PrivacyURL"},
      {"plx_url_agreement", "AgreementURL"},
      {"plx_url_moregame", "MoreGameURL"},
  };
  // Each value names its own field, for example "app_name=value of AppName", so two keys swapped
  // in the mapping would show up as a mismatch.
  std::string file;
  for (const auto& [key, field] : rows) file += std::string(key) + "=value of " + field + "\n";
  dir_.Write(kCnFile, file);

  PLVLoadConfig::LoadSDKConfig();
  for (const auto& [key, field] : rows) EXPECT_EQ(FieldValue(field), std::string("value of ") + field) << key;
  // Every field has exactly one key of its own in the table above.
  EXPECT_EQ(std::size(rows), StaticStringsKey::Fields().size());
}

TEST_F(LoadConfigTest, RenderNativeKeyFillsTheNativeField) {
  dir_.Write(kCnFile, "ad_render_native_id = r1\n");
  PLVLoadConfig::ParseAndroidConfig();
  EXPECT_EQ(StaticStringsKey::PALVO_SDK_NATIVEID, "r1");
}

// Filling a field ignores case, yet the returned pair keeps the spelling of the file, and
// GetConfigByKey compares against that spelling. Looking up "ad_appid" therefore finds nothing
// although the field was filled.
TEST_F(LoadConfigTest, KeyMatchIgnoresCaseButGetConfigByKeyIsExact) {
  dir_.Write(kCnFile, "AD_APPID = x7\n");
  const auto pairs = PLVLoadConfig::ParseAndroidConfig();
  EXPECT_EQ(StaticStringsKey::PALVO_SDK_APPID, "x7");
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].Key, "AD_APPID");

  EXPECT_EQ(PLVLoadConfig::GetConfigByKey("ad_appid", AppChannel::GW002), "");
  EXPECT_EQ(PLVLoadConfig::GetConfigByKey("AD_APPID", AppChannel::GW002), "x7");
}

TEST_F(LoadConfigTest, KeyMatchLowerCasesTheFileKey) {
  // file key -> the field it fills, or nothing when its lower-case form is no key text.
  const std::pair<const char*, const char*> rows[] = {
      {"Ga_Key", "GA_gameKey"},
      {"GA_\u212AEY", "GA_gameKey"},          // Kelvin sign, lower-cased "k"
      {"ADMOB_\u0130D", "Admob_AppID"},       // capital I with dot, lower-cased "i"
      {"admob_\u0131d", nullptr},             // dotless small i stays what it is
      {"ga_key ", nullptr},                   // only trimmed by the reader, not here
      {"ga_ke", nullptr},
      {"ga_keyy", nullptr},
      {"GA_KEY\u212A", nullptr},
  };
  // Hands a ready-made pair to ParseConfigsInner, bypassing the file reader. That is how the
  // trailing space in "ga_key " survives to be compared and fails to match.
  for (const auto& [key, field] : rows) {
    // Without this, the "v" stored by the previous row would still be there and spoil the rows
    // that expect nothing.
    config_test::SdkStateGuard::ClearStaticStrings();
    PLVLoadConfig::ParseConfigsInner({PlayerPrefPair::Text(key, "v")});
    // Looks at the whole table, so a key that fills a second field by mistake is caught too. The
    // null test comes first because rows without a match have no name to compare with.
    for (const auto& each : StaticStringsKey::Fields())
      EXPECT_EQ(*each.value, field && each.name == field ? "v" : "") << key << " / " << each.name;
  }
}

TEST_F(LoadConfigTest, ChannelChoosesRegionFolder) {
  dir_.Write(kCnFile, "app_name=cn\nonly_cn=1\n");
  dir_.Write(kGbFile, "app_name=gb\n");
  const std::pair<AppChannel, const char*> rows[] = {
      {AppChannel::GooglePlay, "gb"},  {AppChannel::None, "cn"},  {AppChannel::AppStore_GB, "cn"},
      {AppChannel::AndroidRoot, "cn"}, {AppChannel::GW002, "cn"}, {AppChannel::DY012, "cn"},
  };
  // Only GooglePlay reads the GB folder; the other channels listed, AppStore_GB included, read CN.
  for (const auto& [channel, region] : rows) {
    const auto pairs = PLVLoadConfig::ParseAndroidConfig(channel);
    EXPECT_EQ(AsMap(pairs).at("app_name"), region) << ToString(channel);
    EXPECT_EQ(StaticStringsKey::AppName, region) << ToString(channel);
  }
  // The fixed entry point reads CN whatever the channel last used.
  PLVLoadConfig::ParseAndroidConfig(AppChannel::GooglePlay);
  // AppName holds "gb" from the load just before, so finding "cn" afterwards proves that this call
  // read the CN file again.
  PLVLoadConfig::LoadSDKConfig();
  EXPECT_EQ(StaticStringsKey::AppName, "cn");
}

TEST_F(LoadConfigTest, LoadWritesPathAndValueLinesInOrder) {
  dir_.Write(kCnFile, "app_name = Arena\n# note\nunknown=1\nPLX_THEME=dark\n");
  engine::LogCapture log;
  PLVLoadConfig::ParseAndroidConfig();
  // The key "unknown" fills no field and gets no line, while PLX_THEME is printed in the spelling
  // of the file.
  const std::vector<std::string> expected = {
      "GetAllFromProperties path : " + Full(kCnFile) + " , _configPath : " + kCnFile,
      "----------- config content begin-----------",
      "app_name   -   Arena",
      "PLX_THEME   -   dark",
      "----------- config content end -----------",
  };
  EXPECT_EQ(log.Messages(engine::LogLevel::Info), expected);
  EXPECT_EQ(log.CountContaining("# note"), 0u);
}

// The visible part is the length divided by four, rounded down and capped at four: 19 characters
// show 4, 11 show 2, 7 show 1 and 3 show none. The masked keys are recognised in any case, as
// Tenjin_Api_Key shows.
TEST_F(LoadConfigTest, SecretsAreMaskedInDebugLinesButStoredWhole) {
  // A secret shows a quarter of its characters at most, never more than four.
  dir_.Write(kCnFile,
             "ga_secretkey = 0123456789abcdefXYZ\n"
             "Tenjin_Api_Key = TJKEY-98765\n"
             "ad_appkey = abcdefg\n"
             "AD_AppKey = abc\n"
             "um_app_key = ключ-секрет-длинный\n"
             "ga_key = visible-game-key\n");
  engine::LogCapture log;
  PLVLoadConfig::ParseAndroidConfig();

  EXPECT_TRUE(log.Contains("ga_secretkey   -   0123…"));
  EXPECT_TRUE(log.Contains("Tenjin_Api_Key   -   TJ…"));
  EXPECT_TRUE(log.Contains("ad_appkey   -   a…")) << "a secret of seven characters shows one of them";
  EXPECT_TRUE(log.Contains("AD_AppKey   -   …")) << "a secret of three characters shows none of them";
  // The four letters shown take eight bytes in UTF-8; a cut after four bytes would leave only two
  // of them.
  EXPECT_TRUE(log.Contains("um_app_key   -   ключ…")) << "masking counts characters, not bytes";
  EXPECT_TRUE(log.Contains("ga_key   -   visible-game-key"));
  for (const std::string& line : log.Messages(engine::LogLevel::Info)) {
    if (line.find("   -   ") == std::string::npos) continue;  // path lines hold a random folder name
    // Each fragment is one character longer than the prefix its secret may show, so a mask that
    // reveals one too many fails here.
    for (const char* part : {"01234", "TJK", "ab", "ключ-"}) EXPECT_EQ(line.find(part), std::string::npos) << line;
  }

  EXPECT_EQ(StaticStringsKey::GA_secretKey, "0123456789abcdefXYZ");
  EXPECT_EQ(StaticStringsKey::TENJIN_KEY, "TJKEY-98765");
  EXPECT_EQ(StaticStringsKey::PALVO_SDK_APPKEY, "abc") << "the later of the two spellings";
  EXPECT_EQ(StaticStringsKey::UMENG_APPKEY, "ключ-секрет-длинный");
}

TEST_F(LoadConfigTest, MissingOrUselessFileKeepsPreviousValues) {
  dir_.Write(kCnFile, "app_name=kept\n");
  PLVLoadConfig::LoadSDKConfig();
  ASSERT_EQ(StaticStringsKey::AppName, "kept");

  // The cast gives both list elements the type const char*, which the braced list needs to deduce
  // a single element type. Null stands for a deleted file, the other entry for one with nothing
  // but blank lines.
  for (const char* content : {static_cast<const char*>(nullptr), " \n\t\n\r\n"}) {
    if (content) {
      dir_.Write(kCnFile, content);
    } else {
      std::filesystem::remove(dir_.path() / kCnFile);
    }
    // Created anew in each round, so the exact comparison below sees the lines of one load only.
    engine::LogCapture log;
    EXPECT_THAT(PLVLoadConfig::ParseAndroidConfig(), IsEmpty());
    const std::vector<std::string> expected = {
        "GetAllFromProperties path : " + Full(kCnFile) + " , _configPath : " + kCnFile,
        "Config is null, path : " + Full(kCnFile),
        "----------- config content begin-----------",
        "----------- config content end -----------",
    };
    EXPECT_EQ(log.Messages(engine::LogLevel::Info), expected) << (content ? content : "missing");
    EXPECT_EQ(StaticStringsKey::AppName, "kept");
  }
}

TEST_F(LoadConfigTest, DebugSwitchOffSilencesLoadButStillFills) {
  dir_.Write(kCnFile, "app_name=quiet\n");
  StaticOtherConfig::IsDebugLog = false;
  engine::LogCapture log;
  PLVLoadConfig::LoadSDKConfig();
  EXPECT_THAT(log.Entries(), IsEmpty());
  EXPECT_EQ(StaticStringsKey::AppName, "quiet");
}

TEST_F(LoadConfigTest, GetConfigByKeyRereadsTheFileEachCall) {
  dir_.Write(kGbFile, "plx_age=12\n");
  EXPECT_EQ(PLVLoadConfig::GetConfigByKey("plx_age", AppChannel::GooglePlay), "12");
  dir_.Write(kGbFile, "plx_age=16\n");
  EXPECT_EQ(PLVLoadConfig::GetConfigByKey("plx_age", AppChannel::GooglePlay), "16");
  // A lookup by key is a full load: it also overwrites the static fields.
  EXPECT_EQ(StaticStringsKey::PlayerAge, "16");
  EXPECT_EQ(PLVLoadConfig::GetConfigByKey("absent", AppChannel::GooglePlay), "");
  EXPECT_EQ(PLVLoadConfig::GetConfigByKey("plx_age", AppChannel::None), "") << "CN has no file";
}

// Keys that differ only in case stay separate pairs, hence four pairs for two fields.
TEST_F(LoadConfigTest, TwoKeysForOneFieldLastPairWins) {
  // The table lists keys in the order of their first line, so the later line wins.
  dir_.Write(kCnFile, "ad_templete_natvie_id=template\nad_render_native_id=render\nApp_Name=x\napp_name=y\n");
  const auto pairs = PLVLoadConfig::ParseAndroidConfig();
  EXPECT_EQ(StaticStringsKey::PALVO_SDK_NATIVEID, "render");
  EXPECT_EQ(StaticStringsKey::AppName, "y");
  EXPECT_EQ(pairs.size(), 4u);
}

// The CN file is present on purpose: if either iOS call read it, AppName would be filled.
TEST_F(LoadConfigTest, IosConfigReadsNothing) {
  dir_.Write(kCnFile, "app_name=android\n");
  engine::LogCapture log;
  EXPECT_FALSE(PLVLoadConfig::ParseiOSConfig().has_value());
  EXPECT_FALSE(PLVLoadConfig::ParseiOSConfigInner().has_value());
  EXPECT_EQ(StaticStringsKey::AppName, "");
  EXPECT_THAT(log.Entries(), IsEmpty());
}

TEST_F(LoadConfigTest, PropertiesLoaderSitsOnASceneObjectWithoutChangingTheLoad) {
  // Clears the scene before and after, so the holder object does not outlive the test.
  engine::Engine::Reset();
  dir_.Write(kCnFile, "app_name=placed\n");
  engine::GameObject* holder = engine::GameObject::Create("ConfigHolder");
  ASSERT_NE(holder->AddComponent<PLVLoadPropertiesConfig>(), nullptr);
  EXPECT_EQ(holder->GetComponent<PLVLoadPropertiesConfig>()->gameObject().name, "ConfigHolder");
  PLVLoadConfig::LoadSDKConfig();
  EXPECT_EQ(StaticStringsKey::AppName, "placed");
  engine::Engine::Reset();
}

TEST_F(LoadConfigTest, ResourcePathFollowsTheDataPath) {
  EXPECT_EQ(PLVLoadPropertiesConfig::resourcePath(), dir_.path().string() + "/");
  config_test::ScratchDir other;
  other.Write(kCnFile, "app_name=other\n");
  // Changes the path after resourcePath() has already been used, so a path remembered from the
  // first call would miss the new folder.
  engine::Application::SetDataPath(other.path());
  PLVLoadConfig::LoadSDKConfig();
  EXPECT_EQ(StaticStringsKey::AppName, "other");
}

}  // namespace

namespace {

// The configuration files shipped in assets/ fill every field of the table in both regions.
TEST(ShippedConfig, BothRegionsFillEveryField) {
  config_test::SdkStateGuard guard;
  engine::Application::SetDataPath(ARENA_SOURCE_ASSETS);
  for (const Palvo::AppChannel channel : {Palvo::AppChannel::GW002, Palvo::AppChannel::GooglePlay}) {
    // Keeps values of the first region from hiding a field that the second one leaves empty.
    config_test::SdkStateGuard::ClearStaticStrings();
    EXPECT_EQ(Palvo::PLVLoadConfig::ParseAndroidConfig(channel).size(), 22u) << Palvo::ToString(channel);
    for (const auto& field : Palvo::StaticStringsKey::Fields())
      EXPECT_FALSE(field.value->empty()) << field.name << " in " << Palvo::ToString(channel);
  }
}

// On a phone the data path is the package: the loaders read the same configuration out of the
// packed archive as out of the folder, through the file path and through the jar: URL alike.
TEST(ShippedConfig, ThePackedArchiveReadsLikeTheFolder) {
  config_test::SdkStateGuard guard;
  for (const Palvo::AppChannel channel : {Palvo::AppChannel::GW002, Palvo::AppChannel::GooglePlay}) {
    SCOPED_TRACE(Palvo::ToString(channel));
    engine::Application::SetDataPath(ARENA_SOURCE_ASSETS);
    const auto fromFolder = AsMap(Palvo::PLVLoadConfig::ParseAndroidConfig(channel));
    const std::string region = channel == Palvo::AppChannel::GooglePlay ? "GB" : "CN";
    // Must be read before the data path moves to the archive, since the same relative name is then
    // resolved there.
    const std::string folderText = Palvo::PLVFileTools::KinroWebRequestFile("Configs/" + region + "/plv_config.properties");
    engine::Application::SetDataPath(ARENA_ASSETS_ARCHIVE);
    // Makes the AppName check below depend on the archive load rather than on what the folder load
    // left behind.
    config_test::SdkStateGuard::ClearStaticStrings();
    EXPECT_EQ(AsMap(Palvo::PLVLoadConfig::ParseAndroidConfig(channel)), fromFolder);
    // Two failed loads would also compare equal as empty maps; the fixed count rules that out, as
    // the check on folderText does for the raw text.
    EXPECT_EQ(fromFolder.size(), 22u);
    EXPECT_FALSE(FieldValue("AppName").empty());
    EXPECT_THAT(Palvo::PLVFileTools::GetFileURL("x"), ::testing::StartsWith(std::string("jar:file://") + ARENA_ASSETS_ARCHIVE + "!/assets/"));
    EXPECT_EQ(Palvo::PLVFileTools::KinroWebRequestFile("Configs/" + region + "/plv_config.properties"), folderText);
    EXPECT_FALSE(folderText.empty());
  }
}

}  // namespace
