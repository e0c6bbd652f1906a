/*
 * Checks how the localization table is loaded, how the current language is chosen and what lookups
 * return when something is missing. The choice goes from the stored preference to the locale
 * variables and then to the table's first language. Localization and the preferences are
 * process-wide, so the fixture resets the former around each test, and a helper puts the
 * environment back. Most tests write a small table into the scratch folder, while two read the
 * shipped one.
 */
#include "StorageTestSupport.h"

#include "engine/core/Log.h"
#include "engine/storage/Localization.h"

#include <cstdlib>
#include <optional>

using engine::Localization;
using engine::PlayerPrefs;

namespace {

// Sets or clears the locale variables for one test and puts the old values back.
class LocaleEnvironment {
 public:
  // A null argument removes the variable. All three are handled every time, so the locale of the
  // machine running the tests cannot leak into the result.
  LocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    Set("LC_ALL", lcAll);
    Set("LC_MESSAGES", lcMessages);
    Set("LANG", lang);
  }
  ~LocaleEnvironment() {
    // A variable that was absent before is removed again, not set to an empty string.
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied before the change, since setenv and unsetenv may invalidate the
    // pointer getenv returned.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class LocalizationTest : public storage_test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    Localization::Reset();
  }
  void TearDown() override {
    Localization::Reset();
    StorageTest::TearDown();
  }

  std::filesystem::path WriteTable(const std::string& text) {
    const auto file = dir_ / "terms.json";
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // its path is returned. Each call overwrites the same terms.json.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // Chinese stands first and is therefore the fallback language. "OnlyChinese" has no English text
  // on purpose, for the missing text check.
  static constexpr const char* kSmallTable = R"({
    "languages": [ { "name": "Chinese", "code": "zh" }, { "name": "English", "code": "en" } ],
    "terms": {
      "Hello": { "Chinese": "你好", "English": "Hello" },
      "OnlyChinese": { "Chinese": "只有中文" }
    }
  })";
};

TEST_F(LocalizationTest, ShippedTableHasTheGameTermsInBothLanguages) {
  LocaleEnvironment locale(nullptr, nullptr, "C");
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"Chinese", "English"}));

  ASSERT_TRUE(Localization::SetLanguage("Chinese"));
  EXPECT_EQ(Localization::Get("Lang"), "CN");
  const std::string chinese = Localization::Get("ADNotReady");

  ASSERT_TRUE(Localization::SetLanguage("English"));
  EXPECT_EQ(Localization::Get("Lang"), "EN");
  const std::string english = Localization::Get("ADNotReady");

  EXPECT_FALSE(chinese.empty());
  EXPECT_FALSE(english.empty());
  // Two different texts show that the second lookup followed the language switch.
  EXPECT_NE(chinese, english);
}

// After a reset, whichever call comes first reads the shipped table and picks the language.
TEST_F(LocalizationTest, TheFirstCallOfAnyKindReadsTheShippedTable) {
  // English is only second in the shipped table, so getting it on a first call shows that the
  // locale was consulted.
  LocaleEnvironment locale(nullptr, nullptr, "en_US.UTF-8");
  struct Row {
    const char* what;
    void (*firstCall)();
  };
  const Row rows[] = {
      {"Get", [] { EXPECT_EQ(Localization::Get("Lang"), "EN"); }},
      {"CurrentLanguage", [] { EXPECT_EQ(Localization::CurrentLanguage(), "English"); }},
      {"SetLanguage", [] { EXPECT_TRUE(Localization::SetLanguage("Chinese")); }},
      {"Languages", [] { EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"Chinese", "English"})); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // SetLanguage stores its choice in the preferences, so without this the rows after it would
    // start in Chinese.
    PlayerPrefs::DeleteAll();
    Localization::Reset();
    row.firstCall();
    EXPECT_FALSE(Localization::Get("Lang").empty());
  }
}

TEST_F(LocalizationTest, MissingTermsAndMissingTextsReadAsEmpty) {
  ASSERT_TRUE(Localization::LoadTable(WriteTable(kSmallTable)));
  ASSERT_TRUE(Localization::SetLanguage("English"));
  EXPECT_EQ(Localization::Get("Hello"), "Hello");
  EXPECT_EQ(Localization::Get("NoSuchTerm"), "");
  // A text missing in the current language is not borrowed from another one; the switch to Chinese
  // below shows that the term itself exists.
  EXPECT_EQ(Localization::Get("OnlyChinese"), "");
  EXPECT_EQ(Localization::Get("hello"), "");  // terms are case-sensitive
  ASSERT_TRUE(Localization::SetLanguage("Chinese"));
  EXPECT_EQ(Localization::Get("OnlyChinese"), "只有中文");
}

struct LanguageChoice {
  const char* what;
  const char* setting;  // stored language preference, nullptr for none
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  const char* expected;
  // GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
  friend void PrintTo(const LanguageChoice& row, std::ostream* out) { *out << row.what; }
};

// The fixture already derives from ::testing::Test through LocalizationTest, so only the parameter
// interface is added; TestWithParam would bring in a second Test base.
class LocalizationChoiceTest : public LocalizationTest, public ::testing::WithParamInterface<LanguageChoice> {};

TEST_P(LocalizationChoiceTest, PicksTheCurrentLanguage) {
  const LanguageChoice& row = GetParam();
  // The preference and the locale are both in place before the table is loaded, so the result does
  // not depend on whether loading or the first query makes the choice.
  if (row.setting) PlayerPrefs::SetString("Localization.Language", row.setting);
  LocaleEnvironment locale(row.lcAll, row.lcMessages, row.lang);
  ASSERT_TRUE(Localization::LoadTable(WriteTable(kSmallTable)));
  EXPECT_EQ(Localization::CurrentLanguage(), row.expected);
}

// In PosixLocaleFallsBackToFirst, LC_ALL "C" hides LANG "en_US.UTF-8" although it matches no
// language, so the result is Chinese, not English. An unknown setting, by contrast, lets the
// locale decide: "Klingon" with "en_US" gives English. The `what` texts become test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, LocalizationChoiceTest,
    ::testing::Values(
        LanguageChoice{"LangEnglish", nullptr, nullptr, nullptr, "en_US.UTF-8", "English"},
        LanguageChoice{"LangChinese", nullptr, nullptr, nullptr, "zh_CN.UTF-8", "Chinese"},
        LanguageChoice{"LcAllBeatsLang", nullptr, "en_GB.UTF-8", nullptr, "zh_CN.UTF-8", "English"},
        LanguageChoice{"LcMessagesBeatsLang", nullptr, nullptr, "en", "zh_TW", "English"},
        LanguageChoice{"PosixLocaleFallsBackToFirst", nullptr, "C", nullptr, "en_US.UTF-8", "Chinese"},
        LanguageChoice{"UnknownLocaleFallsBackToFirst", nullptr, nullptr, nullptr, "fr_FR.UTF-8", "Chinese"},
        LanguageChoice{"NoLocaleFallsBackToFirst", nullptr, nullptr, nullptr, nullptr, "Chinese"},
        LanguageChoice{"SettingBeatsLocale", "English", "zh_CN.UTF-8", nullptr, nullptr, "English"},
        LanguageChoice{"UnknownSettingIsIgnored", "Klingon", nullptr, nullptr, "en_US", "English"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LocalizationTest, ChosenLanguageIsRememberedAcrossRuns) {
  // The locale asks for Chinese throughout, so English after the reload can only come from the
  // stored choice.
  LocaleEnvironment locale(nullptr, nullptr, "zh_CN.UTF-8");
  ASSERT_TRUE(Localization::LoadTable(WriteTable(kSmallTable)));
  EXPECT_FALSE(Localization::SetLanguage("Klingon"));
  EXPECT_EQ(Localization::CurrentLanguage(), "Chinese");
  EXPECT_TRUE(Localization::SetLanguage("en"));  // by code
  EXPECT_EQ(Localization::Get("Hello"), "Hello");
  // Without saving first, the reload below would have no stored choice to read back.
  PlayerPrefs::Save();

  PlayerPrefs::ReloadFromDisk();
  ASSERT_TRUE(Localization::LoadTable(WriteTable(kSmallTable)));
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, BadTableIsReportedAndLeavesTheTableEmpty) {
  ASSERT_TRUE(Localization::LoadTable(WriteTable(kSmallTable)));
  engine::LogCapture log;

  EXPECT_FALSE(Localization::LoadTable(dir_ / "absent.json"));
  EXPECT_EQ(log.CountContaining("absent.json"), 1u);
  EXPECT_EQ(Localization::Get("Hello"), "");

  // The bad tables are one whose text is a number, one without a language list, and one whose JSON
  // is cut off.
  for (const char* bad : {R"({"languages": [ {"name": "English"} ], "terms": {"Hello": {"English": 5}}})",
                          R"({"terms": {}})", R"({"languages": [], "terms": )"}) {
    SCOPED_TRACE(bad);
    // A good table is loaded before each bad one, so the empty lookups prove that the failed load
    // dropped it.
    ASSERT_TRUE(Localization::LoadTable(WriteTable(kSmallTable)));
    log.Clear();
    EXPECT_FALSE(Localization::LoadTable(WriteTable(bad)));
    EXPECT_EQ(log.CountContaining("terms.json"), 1u);
    EXPECT_EQ(Localization::Get("Hello"), "");
    // A failed load also differs from a reset: the shipped table, with its two languages, is not
    // read in its place.
    EXPECT_TRUE(Localization::Languages().empty());
  }
}

}  // namespace
