// Prefixed, flushed preferences and the date texts of PLVUtils.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/utils/PLVUtils.h"
#include "tests/sdk/facade/TempPrefs.h"

namespace Palvo {
namespace {

using namespace std::chrono;
using testing::TempPrefs;

// Builds a local time without a time zone, with the time of day defaulting to midnight. The fields
// are not checked: hour 24, for example, would simply roll over to the next day.
PLVDateTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return local_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

// Base for the tests that touch stored preferences or the clock.
class Utils : public ::testing::Test {
 protected:
  // The clock override is static; passing null hands the date functions back to the system clock,
  // so a fixed time does not leak into the next test.
  void TearDown() override { PLVUtils::SetClock(nullptr); }
  TempPrefs prefs;
};

TEST_F(Utils, KeysCarryThePalvoPrefix) {
  PLVUtils::SavePlayerPrefsIntByKeyValue("coins", 25);
  PLVUtils::SavePlayerPrefsStringByKeyValue("name", "Ada");
  // Reading through the engine directly shows the raw key, which the PLVUtils getters hide by
  // adding the prefix themselves.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Palvo_coins"), 25);
  EXPECT_EQ(engine::PlayerPrefs::GetString("Palvo_name"), "Ada");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("coins"));
  EXPECT_EQ(PLVUtils::GetPlayerPrefsIntByKey("coins", -1), 25);
  EXPECT_EQ(PLVUtils::GetPlayerPrefsIntByKey("gems", -1), -1);
  EXPECT_EQ(PLVUtils::GetPlayerPrefsStringByKey("name", "?"), "Ada");
  EXPECT_EQ(PLVUtils::GetPlayerPrefsStringByKey("title", "?"), "?");
}

// Every write reaches the disk at once: dropping unsaved state loses none of it.
TEST_F(Utils, WritesAreFlushedImmediately) {
  PLVUtils::SavePlayerPrefsIntByKeyValue("coins", 7);
  PLVUtils::SavePlayerPrefsStringByKeyValue("name", "Bo");
  // Despite its name, this call stores the text it is given and not the current time.
  PLVUtils::SaveCurrTime2PlayerPrefsWithStringDate("last", "2024-03-05");
  engine::PlayerPrefs::ReloadFromDisk();
  EXPECT_EQ(PLVUtils::GetPlayerPrefsIntByKey("coins", 0), 7);
  EXPECT_EQ(PLVUtils::GetPlayerPrefsStringByKey("name", ""), "Bo");
  EXPECT_EQ(PLVUtils::GetPlayerPrefsStringByKey("last", ""), "2024-03-05");
}

// The first check of a key returns true and stores 1 under the prefixed key; later checks find it
// and return false. Each key counts separately, and the mark has to be flushed at once or a crash
// would make the first time happen again.
TEST_F(Utils, FirstCheckIsTrueOnceAlsoAcrossRuns) {
  EXPECT_TRUE(PLVUtils::IfFirstCheckPlayerPrefs("tutorial"));
  EXPECT_FALSE(PLVUtils::IfFirstCheckPlayerPrefs("tutorial"));
  EXPECT_TRUE(PLVUtils::IfFirstCheckPlayerPrefs("shop"));
  engine::PlayerPrefs::ReloadFromDisk();  // a new run, without a save on exit
  EXPECT_FALSE(PLVUtils::IfFirstCheckPlayerPrefs("tutorial"));
  EXPECT_FALSE(PLVUtils::IfFirstCheckPlayerPrefs("shop"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Palvo_tutorial"), 1);
}

// The stored form is month/day/year with a 24-hour clock and two-digit padding, so 5 March 2024,
// 14:07:09 becomes "03/05/2024 14:07:09". It holds whole seconds, and the parser must read it back
// to the same time.
TEST_F(Utils, CurrentTimeIsStoredInTheGeneralFormAndReadBack) {
  PLVUtils::SetClock([] { return At(2024, 3, 5, 14, 7, 9); });
  PLVUtils::SaveCurrTime2PlayerPrefs("opened");
  EXPECT_EQ(engine::PlayerPrefs::GetString("Palvo_opened"), "03/05/2024 14:07:09");
  engine::PlayerPrefs::ReloadFromDisk();
  EXPECT_EQ(PLVUtils::GetDateTimeFromPlayerPrefs("opened"), At(2024, 3, 5, 14, 7, 9));
}

// A missing key and an empty text both give the same default, midnight on 1 January 1990.
TEST_F(Utils, UnwrittenOrEmptyDateIsJanuaryFirst1990) {
  EXPECT_EQ(PLVUtils::GetDateTimeFromPlayerPrefs("never"), At(1990, 1, 1));
  PLVUtils::SaveCurrTime2PlayerPrefsWithStringDate("blank", "");
  EXPECT_EQ(PLVUtils::GetDateTimeFromPlayerPrefs("blank"), At(1990, 1, 1));
}

TEST_F(Utils, UnreadableDateGivesTheDefaultAndOneErrorLine) {
  PLVUtils::SaveCurrTime2PlayerPrefsWithStringDate("bad", "yesterday");
  // Capturing starts after the save, so the one error counted below comes from the read.
  engine::LogCapture capture;
  EXPECT_EQ(PLVUtils::GetDateTimeFromPlayerPrefs("bad"), At(1990, 1, 1));
  const auto errors = capture.Messages(engine::LogLevel::Error);
  // An assertion rather than an expectation, because the next line indexes the first element.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Palvo_bad"), std::string::npos);
}

TEST_F(Utils, DateTextsThatParse) {
  struct Row {
    const char* text;
    PLVDateTime expected;
  };
  // Two families are accepted: month/day/year, where month, day and hour may have one digit, and
  // year-month-day, with a space or a T before the time. A missing time means midnight, and 29
  // February is valid in the leap year 2024.
  const Row rows[] = {
      {"03/05/2024 14:07:09", At(2024, 3, 5, 14, 7, 9)},
      {"3/5/2024 4:07:09", At(2024, 3, 5, 4, 7, 9)},
      {"12/31/1999", At(1999, 12, 31)},
      {"2024-03-05", At(2024, 3, 5)},
      {"2024-03-05 23:59:59", At(2024, 3, 5, 23, 59, 59)},
      {"2024-03-05T00:00:01", At(2024, 3, 5, 0, 0, 1)},
      {"02/29/2024 00:00:00", At(2024, 2, 29)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto parsed = PLVUtils::ParseDateTime(row.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, row.expected);
  }
}

// The fields must form a real date and time: 30 February, 29 February 2023, month 13, hour 24 and
// minute 60 all fail instead of rolling over. The text must also match a form completely, so a
// time without seconds, a two-digit year, a leading space or a trailing letter is refused.
TEST_F(Utils, DateTextsThatDoNotParse) {
  const char* rejected[] = {"",           "yesterday",           "02/30/2024",
                            "02/29/2023", "13/01/2024",          "2024-03-05 24:00:00",
                            "2024-03-05 12:60:00", "03/05/2024 14:07", "03/05/24",
                            "2024-03-05x", " 2024-03-05",        "2024/03/05"};
  for (const char* text : rejected) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(PLVUtils::ParseDateTime(text).has_value());
  }
}

TEST_F(Utils, TodayIsWrittenYearMonthDay) {
  PLVUtils::SetClock([] { return At(2024, 3, 5, 23, 59, 59); });
  EXPECT_EQ(PLVUtils::GetTodayDataStr(), "2024-03-05");
  // The year is padded to four digits, so 987 gives "0987" and the text stays ten characters long.
  PLVUtils::SetClock([] { return At(987, 12, 1); });
  EXPECT_EQ(PLVUtils::GetTodayDataStr(), "0987-12-01");
}

// The real date is unknown to the test, so it checks only the length, that the text parses, and
// that it is later than 1 January 2020.
TEST_F(Utils, SystemClockIsUsedWithoutAFixedOne) {
  const std::string today = PLVUtils::GetTodayDataStr();
  ASSERT_EQ(today.size(), 10u);
  const auto parsed = PLVUtils::ParseDateTime(today);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_GT(*parsed, At(2020, 1, 1));
}

// The difference must be strictly below 0.000001: 0.0 and 0.000001 are unequal, in either order.
// The limit is absolute and does not scale, so 1e9 and 1e9 + 0.001 differ too.
TEST(UtilsNumbers, EqualityWithinOneMillionth) {
  struct Row {
    double a, b;
    bool equal;
  };
  const Row rows[] = {{1.0, 1.0000005, true},   {0.0, 0.000001, false}, {0.000001, 0.0, false},
                      {1.0, 1.000002, false},   {-2.5, -2.5, true},     {1.0000005, 1.0, true},
                      {1e9, 1e9 + 1e-3, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.a << " vs " << row.b);
    EXPECT_EQ(PLVUtils::equalDouble(row.a, row.b), row.equal);
  }
  EXPECT_TRUE(PLVUtils::FloatEqual(0.1f, 0.1f));
  // Floats just above 1 are about 1.19e-7 apart, so this sum lands four steps up, roughly 4.8e-7
  // away and within the limit.
  EXPECT_TRUE(PLVUtils::FloatEqual(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(PLVUtils::FloatEqual(1.0f, 1.00001f));
}

std::vector<std::string>& Opened() {
  static std::vector<std::string> urls;
  return urls;
}

// The query with its ampersand and quotes must reach the opener exactly as given.
TEST(UtilsBrowser, OpensTheUrlWithTheSystemOpener) {
  Opened().clear();
  engine::Application::SetUrlOpener([](const std::string& url) {
    Opened().push_back(url);
    return true;
  });
  PLVUtils::OpenBrowserUrl("https://example.org/policy?lang=zh&x='1'");
  engine::Application::SetUrlOpener(nullptr);
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/policy?lang=zh&x='1'"});
}

}  // namespace
}  // namespace Palvo
