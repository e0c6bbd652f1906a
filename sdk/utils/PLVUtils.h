#pragma once
// Preference and date helpers for game code. Every preference key is "Palvo_" + the caller's
// key, and every write is flushed to disk at once (unlike the facade's own counters).
//
// Dates are local wall-clock times with whole seconds. They are stored in the general
// date-and-time form "MM/dd/yyyy HH:mm:ss" (24-hour clock, the same in every locale, so a
// stored text reads back the same whatever the machine's language is).
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Palvo {

/// A local date and time (no time zone attached), to the second.
using PLVDateTime = std::chrono::local_seconds;

class PLVUtils {
 public:
  /// True the first time it is asked for `_key` (also across runs), false ever after.
  static bool IfFirstCheckPlayerPrefs(const std::string& _key);

  static int GetPlayerPrefsIntByKey(const std::string& _key, int _defaultValue);
  static void SavePlayerPrefsIntByKeyValue(const std::string& _key, int _newValue);
  static std::string GetPlayerPrefsStringByKey(const std::string& _key,
                                               const std::string& _defaultValue);
  static void SavePlayerPrefsStringByKeyValue(const std::string& _key,
                                              const std::string& _newValue);

  /// Stores the current local date and time in the general form.
  static void SaveCurrTime2PlayerPrefs(const std::string& _key);
  /// Stores `_dateStr` unchanged.
  static void SaveCurrTime2PlayerPrefsWithStringDate(const std::string& _key,
                                                     const std::string& _dateStr);
  /// The stored date and time. A key never written (or holding empty text) gives
  /// 1990-01-01 00:00:00; so does a text that is no valid date, after one error line.
  static PLVDateTime GetDateTimeFromPlayerPrefs(const std::string& _key);

  /// |a - b| < 0.000001.
  static bool equalDouble(double a, double b);
  /// The same test with the difference taken in single precision.
  static bool FloatEqual(float a, float b);

  /// Today's local date as "yyyy-MM-dd".
  static std::string GetTodayDataStr();

  /// Opens `_url` in the system browser.
  static void OpenBrowserUrl(const std::string& _url);

  // ---- date texts ----

  /// "MM/dd/yyyy HH:mm:ss".
  static std::string FormatGeneralDateTime(PLVDateTime time);
  /// Reads "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"
  /// or "yyyy-MM-dd" (one- or two-digit month, day and hour); nullopt for anything else,
  /// including impossible dates such as 02/30/2024.
  static std::optional<PLVDateTime> ParseDateTime(std::string_view text);
  /// The date given for a key that was never written: 1990-01-01 00:00:00.
  static PLVDateTime NeverWrittenDate();

  /// The clock that "now" and "today" read; by default the system's local time. Tests put a
  /// fixed clock here; an empty function restores the system clock.
  static void SetClock(std::function<PLVDateTime()> clock);
  static PLVDateTime Now();

 private:
  static std::string PrefixedKey(const std::string& _key);
};

}  // namespace Palvo
