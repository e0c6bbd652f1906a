/*
 * Pins down the grammar of properties files and the conditions under which one can be loaded. A
 * table of cases feeds text straight to PLVProperties::Parse and compares the whole resulting
 * table, order included. The remaining tests go through PLVProperties::Load with files on disk,
 * where a file that cannot be read gives an empty optional and an empty file gives an empty table.
 */
#include "sdk/config/PLVProperties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "ConfigTestFiles.h"

namespace {

using Palvo::PLVProperties;
using Palvo::PropertyTable;
using ::testing::ElementsAreArray;

// One parser case. The name also becomes part of the test name, so it must be unique and made of
// letters, digits or underscores.
struct GrammarCase {
  const char* name;
  std::string_view content;
  PropertyTable expected;
};

// The line rules of the format, each case with the whole table it must give.
const GrammarCase kGrammarCases[] = {
    {"KeyAndValueTrimmed", "  AD_APPID = x7  ", {{"AD_APPID", "x7"}}},
    {"SplitAtTheFirstEqualsSign", "a=b=c\nk=v", {{"a", "b=c"}, {"k", "v"}}},
    {"Base64ValueKeepsItsPadding", "ga_secretkey=c2EagyO6ZUrhjF==", {{"ga_secretkey", "c2EagyO6ZUrhjF=="}}},
    {"ManyEqualsSigns", "==\n k = = = ", {{"", "="}, {"k", "= ="}}},
    {"KeyWithoutValue", "a", {{"a", ""}}},
    {"EmptyKey", "=v", {{"", "v"}}},
    {"EmptyKeyAndValue", " = ", {{"", ""}}},
    {"KeyWithEmptyValue", "k=", {{"k", ""}}},
    {"HashIsNotAComment", "# note", {{"# note", ""}}},
    {"BangColonBackslashAreOrdinary", "! a:b\\\nc:d=e\\", {{"! a:b\\", ""}, {"c:d", "e\\"}}},
    {"BlankAndWhiteSpaceLinesSkipped", "\n \t\n\r\na=1\n\n", {{"a", "1"}}},
    {"CrLfReadsLikeLf", "a=1\r\nb = 2 \r\nc\r\n", {{"a", "1"}, {"b", "2"}, {"c", ""}}},
    {"LoneCarriageReturnDoesNotEndLine", "a=1\rb", {{"a", "1\rb"}}},
    {"LoneCarriageReturnJoinsTwoEqualsSigns", "a=1\rb=2", {{"a", "1\rb=2"}}},
    {"RepeatedKeyKeepsLastValueAtFirstPlace", "k=1\nx=0\nk=2", {{"k", "2"}, {"x", "0"}}},
    {"KeysAreCaseSensitive", "Key=1\nkey=2", {{"Key", "1"}, {"key", "2"}}},
    {"UnicodeWhiteSpaceTrimmed", "\u3000key\u00A0=\tvalue\u2003\u0085", {{"key", "value"}}},
    {"InnerWhiteSpaceKept", "my key = a  b", {{"my key", "a  b"}}},
    {"LeadingByteOrderMarkDropped", "\xEF\xBB\xBF" "a=1", {{"a", "1"}}},
    {"LaterByteOrderMarkIsText", "a=1\n\xEF\xBB\xBF" "b=2", {{"a", "1"}, {"\uFEFF" "b", "2"}}},
    {"IllFormedUtf8Replaced", "k=\xFF\xC3", {{"k", "\uFFFD\uFFFD"}}},
    {"TruncatedSequenceBeforeLineFeed", "k=\xE3\x80\nz=1", {{"k", "\uFFFD"}, {"z", "1"}}},
    {"NoFinalLineFeed", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
    {"EmptyFile", "", {}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GrammarCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.name; }

class PropertiesGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(PropertiesGrammar, ParsesToExpectedTable) {
  const GrammarCase& c = GetParam();
  // The order of entries matters: "k=1, x=0, k=2" on three lines must give k=2 before x=0. For " k
  // = = = " the split at the first equals sign leaves " = = ", which is trimmed to "= =".
  EXPECT_THAT(PLVProperties::Parse(c.content), ElementsAreArray(c.expected));
}

// The generator replaces the default numeric suffix, so a failure names the rule that broke.
INSTANTIATE_TEST_SUITE_P(Lines, PropertiesGrammar, ::testing::ValuesIn(kGrammarCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PLVPropertiesLoad, ReadsFileAndRefusesWhatIsNotAReadableFile) {
  config_test::ScratchDir dir;
  // Sends a byte order mark and a CR LF ending through the file path too, to show that Load
  // applies the same rules as Parse.
  const auto file = dir.Write("p.properties", "\xEF\xBB\xBF" "a = 1\r\n");
  const auto table = PLVProperties::Load(file.string());
  // Has to be an assertion, since the next line dereferences the optional.
  ASSERT_TRUE(table.has_value());
  EXPECT_THAT(*table, ElementsAreArray(PropertyTable{{"a", "1"}}));

  EXPECT_FALSE(PLVProperties::Load((dir.path() / "missing.properties").string()).has_value());
  EXPECT_FALSE(PLVProperties::Load(dir.path().string()).has_value()) << "a folder is no file";
  EXPECT_FALSE(PLVProperties::Load("").has_value());

  // An empty file is readable: a table without entries, not a failure.
  const auto empty = PLVProperties::Load(dir.Write("empty.properties", "").string());
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

TEST(PLVPropertiesLoad, FileWithoutReadPermissionGivesNoTable) {
  // Root can read a file whatever its mode, so the load would succeed and the expectation below
  // would fail.
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the super-user";
  config_test::ScratchDir dir;
  const auto file = dir.Write("locked.properties", "a=1");
  // Permissions are removed only after the content is written; the file exists but cannot be
  // opened.
  std::filesystem::permissions(file, std::filesystem::perms::none);
  EXPECT_FALSE(PLVProperties::Load(file.string()).has_value());
}

}  // namespace
