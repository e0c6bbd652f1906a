/*
 * Keeps small values and dates in the player preferences and converts dates to and from text. The
 * typed getters and setters put the prefix on the key, and the other preference helpers go through
 * them, so callers pass the bare key. Saving the time runs from Now through FormatGeneralDateTime
 * to the string setter; reading it back goes through ParseDateTime, which must keep accepting what
 * the formatter writes. Now is the single source of the current time, so a clock set with SetClock
 * also governs GetTodayDataStr.
 */
#include "sdk/utils/PLVUtils.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/util/PLVDebugger.h"
#include "sdk/util/PLVStringPlayerPrefs.h"

namespace Palvo {

namespace {

using namespace std::chrono;

PLVDateTime SystemLocalNow() {
  const std::time_t now = system_clock::to_time_t(system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: May 2024 arrives as 124 and 4 and becomes 2024/5.
  const local_days day{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
  return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

// Allocated once and never freed, so the lock still exists while other static objects are being
// destroyed.
std::mutex& ClockMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// Read or write the slot only with ClockMutex held; an empty function in it means the system
// clock.
std::function<PLVDateTime()>& ClockSlot() {
  static auto* clock = new std::function<PLVDateTime()>;
  return *clock;
}

// A small cursor over the text being parsed.
struct Reader {
  std::string_view text;
  std::size_t pos = 0;

  bool AtEnd() const { return pos == text.size(); }
  bool Accept(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // Reads between minDigits and maxDigits decimal digits.
  std::optional<int> Number(int minDigits, int maxDigits) {
    // Reading stops at maxDigits and leaves the rest: Number(1, 2) on "123" gives 12, and the "3"
    // then fails the separator check that follows. Digits already consumed are not given back on
    // failure.
    int value = 0, digits = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + (text[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits < minDigits) return std::nullopt;
    return value;
  }
};

std::optional<PLVDateTime> Compose(int y, int mo, int d, int h, int mi, int s) {
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                            day{static_cast<unsigned>(d)}};
  // ok() turns down month 0, month 13 and days the month lacks, such as 02/30. The time parts need
  // only upper bounds because Number reads no sign.
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

// Optional " HH:mm:ss" (or "THH:mm:ss" when allowT) after a date; the whole rest must match.
bool ReadTime(Reader& reader, bool allowT, int& h, int& mi, int& s) {
  // A date without a time means midnight, so the zeros must be set before the early return.
  h = mi = s = 0;
  if (reader.AtEnd()) return true;
  if (!reader.Accept(' ') && !(allowT && reader.Accept('T'))) return false;
  // Only the hour may have a single digit: "9:05:00" is read, "9:5:00" is not.
  auto hh = reader.Number(1, 2);
  if (!hh || !reader.Accept(':')) return false;
  auto mm = reader.Number(2, 2);
  if (!mm || !reader.Accept(':')) return false;
  auto ss = reader.Number(2, 2);
  if (!ss || !reader.AtEnd()) return false;
  h = *hh;
  mi = *mm;
  s = *ss;
  return true;
}

}  // namespace

std::string PLVUtils::PrefixedKey(const std::string& _key) {
  return std::string(PLVStringPlayerPrefs::PALVO_PREFIX) + _key;
}

bool PLVUtils::IfFirstCheckPlayerPrefs(const std::string& _key) {
  const int seen = GetPlayerPrefsIntByKey(_key, 0);
  // The read above has to come first, since this write makes every later call see 1. A value other
  // than 0 already stored under the key also counts as seen.
  SavePlayerPrefsIntByKeyValue(_key, 1);
  return seen == 0;
}

int PLVUtils::GetPlayerPrefsIntByKey(const std::string& _key, int _defaultValue) {
  return engine::PlayerPrefs::GetInt(PrefixedKey(_key), _defaultValue);
}

void PLVUtils::SavePlayerPrefsIntByKeyValue(const std::string& _key, int _newValue) {
  engine::PlayerPrefs::SetInt(PrefixedKey(_key), _newValue);
  engine::PlayerPrefs::Save();
}

std::string PLVUtils::GetPlayerPrefsStringByKey(const std::string& _key,
                                                const std::string& _defaultValue) {
  return engine::PlayerPrefs::GetString(PrefixedKey(_key), _defaultValue);
}

void PLVUtils::SavePlayerPrefsStringByKeyValue(const std::string& _key,
                                               const std::string& _newValue) {
  engine::PlayerPrefs::SetString(PrefixedKey(_key), _newValue);
  engine::PlayerPrefs::Save();
}

void PLVUtils::SaveCurrTime2PlayerPrefs(const std::string& _key) {
  SavePlayerPrefsStringByKeyValue(_key, FormatGeneralDateTime(Now()));
}

void PLVUtils::SaveCurrTime2PlayerPrefsWithStringDate(const std::string& _key,
                                                      const std::string& _dateStr) {
  // The text is not checked here; one that is no date shows up only when
  // GetDateTimeFromPlayerPrefs reads it.
  SavePlayerPrefsStringByKeyValue(_key, _dateStr);
}

PLVDateTime PLVUtils::GetDateTimeFromPlayerPrefs(const std::string& _key) {
  const std::string text = GetPlayerPrefsStringByKey(_key, "");
  // Tested before parsing, so that a key never written does not produce the error line below.
  if (text.empty()) return NeverWrittenDate();
  if (auto parsed = ParseDateTime(text)) return *parsed;
  PLVDebugger::LogError("PLVUtils: preference " + PrefixedKey(_key) +
                        " holds no date and time: \"" + text + "\"");
  return NeverWrittenDate();
}

bool PLVUtils::equalDouble(double a, double b) {
  const double difference = a - b;
  // The tolerance is absolute, whatever the size of the operands. A NaN operand gives false,
  // because both comparisons fail.
  return difference > -0.000001 && difference < 0.000001;
}

bool PLVUtils::FloatEqual(float a, float b) {
  const float difference = a - b;
  // From 16 upward neighbouring floats lie at least 0.0000019 apart, so there only identical
  // values pass.
  return static_cast<double>(difference) > -0.000001 &&
         static_cast<double>(difference) < 0.000001;
}

std::string PLVUtils::GetTodayDataStr() {
  const year_month_day date{floor<days>(Now())};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buffer;
}

void PLVUtils::OpenBrowserUrl(const std::string& _url) { engine::Application::OpenURL(_url); }

std::string PLVUtils::FormatGeneralDateTime(PLVDateTime time) {
  // floor rounds towards the past, so the time of day stays non-negative for dates before 1970
  // too.
  const local_days dayStart = floor<days>(time);
  const year_month_day date{dayStart};
  // Splits the seconds since midnight: 47105 becomes 13:05:05.
  const hh_mm_ss clock{time - dayStart};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02ld:%02ld:%02ld",
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(date.year()), static_cast<long>(clock.hours().count()),
                static_cast<long>(clock.minutes().count()),
                static_cast<long>(clock.seconds().count()));
  return buffer;
}

std::optional<PLVDateTime> PLVUtils::ParseDateTime(std::string_view text) {
  int h = 0, mi = 0, s = 0;
  {  // MM/dd/yyyy[ HH:mm:ss]
    Reader reader{text};
    auto mo = reader.Number(1, 2);
    // The slash settles the format: after it, a mismatch returns nullopt without trying the other
    // form. "2024-05-01" gives 20 here, finds "2" instead of a slash and falls through.
    if (mo && reader.Accept('/')) {
      auto d = reader.Number(1, 2);
      if (!d || !reader.Accept('/')) return std::nullopt;
      auto y = reader.Number(4, 4);
      if (!y || !ReadTime(reader, false, h, mi, s)) return std::nullopt;
      return Compose(*y, *mo, *d, h, mi, s);
    }
  }
  {  // yyyy-MM-dd[( |T)HH:mm:ss]
    // Starts again at position 0, as the first attempt may have consumed digits.
    Reader reader{text};
    auto y = reader.Number(4, 4);
    if (!y || !reader.Accept('-')) return std::nullopt;
    auto mo = reader.Number(1, 2);
    if (!mo || !reader.Accept('-')) return std::nullopt;
    auto d = reader.Number(1, 2);
    if (!d || !ReadTime(reader, true, h, mi, s)) return std::nullopt;
    return Compose(*y, *mo, *d, h, mi, s);
  }
}

// A stored "01/01/1990" reads back as this same value, so a caller cannot tell it from an absent
// key.
PLVDateTime PLVUtils::NeverWrittenDate() { return local_days{year{1990} / January / 1}; }

void PLVUtils::SetClock(std::function<PLVDateTime()> clock) {
  std::lock_guard lock(ClockMutex());
  ClockSlot() = std::move(clock);
}

PLVDateTime PLVUtils::Now() {
  std::function<PLVDateTime()> clock;
  {
    std::lock_guard lock(ClockMutex());
    // Copied under the lock and called after its release: a clock that itself calls Now or
    // SetClock would otherwise lock the same non-recursive mutex twice.
    clock = ClockSlot();
  }
  return clock ? clock() : SystemLocalNow();
}

}  // namespace Palvo
