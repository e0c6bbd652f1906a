/*
 * Checks the text form of every kind of property list value, using one table of values and
 * expected strings.
 */
#include "sdk/config/ConfigValueText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace {

using namespace Palvo;

// Adds the time of day to midnight UTC of the given date. `fraction` counts PlistDuration ticks of
// 100 nanoseconds, so one tick after 23:59:59 reads 23:59:59.0000001.
PlistDate Date(int y, unsigned m, unsigned d, std::chrono::hours h, std::chrono::minutes min,
               std::chrono::seconds s, PlistDuration fraction = PlistDuration{0}) {
  using namespace std::chrono;
  return PlistDate(sys_days(year(y) / month(m) / day(d))) + h + min + s + fraction;
}

TEST(ConfigValueText, EveryKindHasItsTextForm) {
  using namespace std::chrono;
  PlistDictionary dictionary;
  dictionary.Add("k\"ey", PlistArray{std::int32_t{1}, "two", PlistValue()});
  dictionary.Add("b", false);

  // Position matters: a string stands bare at the top level but is quoted and escaped inside an
  // array or dictionary, and an empty value is "" alone but null when nested. Numbers use the
  // shortest text that reads back the same for their type, so 0.1f gives 0.1 while the same value
  // widened to double gives 0.10000000149011612.
  const std::pair<PlistValue, std::string> rows[] = {
      {PlistValue(), ""},
      {"plain \"text\"", "plain \"text\""},
      {true, "True"},
      {false, "False"},
      {std::int32_t{-42}, "-42"},
      {std::int64_t{1} << 40, "1099511627776"},
      {0.1f, "0.1"},
      {0.1, "0.1"},
      {3.141592653589793, "3.141592653589793"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {1e300, "1e+300"},
      {Date(2024, 3, 5, hours(10), minutes(20), seconds(30)), "2024-03-05T10:20:30Z"},
      {Date(2001, 1, 1, hours(0), minutes(0), seconds(1), milliseconds(900)), "2001-01-01T00:00:01.9Z"},
      {Date(1969, 12, 31, hours(23), minutes(59), seconds(59), PlistDuration{1}), "1969-12-31T23:59:59.0000001Z"},
      {PlistData{}, ""},
      {PlistData{'M'}, "TQ=="},
      {PlistData{'M', 'a'}, "TWE="},
      {PlistData{'M', 'a', 'n'}, "TWFu"},
      {PlistArray{}, "[]"},
      {PlistArray{0.5, "x\ty"}, "[0.5, \"x\\ty\"]"},
      {dictionary, "{\"k\\\"ey\": [1, \"two\", null], \"b\": False}"},
  };
  for (const auto& [value, text] : rows) EXPECT_EQ(ConfigValueText(value), text) << PlistKindName(value.kind());
}

}  // namespace
