/*
 * Appends a UTC time to a string as text. Both date writers split the time into calendar date,
 * second of the day and leftover ticks, share one routine down to the seconds, and differ in how
 * they write the ticks.
 */
#include "engine/core/text/DateText.h"

namespace engine::text {

// Fills from the right, so 7 in width 2 gives "07"; higher digits that do not fit are dropped.
void AppendDigits(std::string& out, unsigned value, int width) {
  char digits[10];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<std::size_t>(width));
}

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Date and time of day of `date`, the remainder in ticks.
struct DateParts {
  std::chrono::year_month_day ymd;
  std::int64_t secondOfDay;
  std::int64_t ticks;  // below one second
};

DateParts Split(DateTime date) {
  // Rounds down rather than towards zero, so the time of day is not negative before 1970: one tick
  // before the epoch is 23:59:59.9999999 of the previous day.
  const auto day = std::chrono::floor<std::chrono::days>(date);
  const std::int64_t inDay = (date - day).count();
  return DateParts{std::chrono::year_month_day{std::chrono::sys_days{day}}, inDay / kTicksPerSecond,
                   inDay % kTicksPerSecond};
}

void AppendDateAndTime(std::string& out, const DateParts& parts) {
  AppendDigits(out, static_cast<unsigned>(static_cast<int>(parts.ymd.year())), 4);
  out += '-';
  AppendDigits(out, static_cast<unsigned>(parts.ymd.month()), 2);
  out += '-';
  AppendDigits(out, static_cast<unsigned>(parts.ymd.day()), 2);
  out += 'T';
  AppendDigits(out, static_cast<unsigned>(parts.secondOfDay / 3600), 2);
  out += ':';
  AppendDigits(out, static_cast<unsigned>(parts.secondOfDay / 60 % 60), 2);
  out += ':';
  AppendDigits(out, static_cast<unsigned>(parts.secondOfDay % 60), 2);
}

}  // namespace

void AppendDate(std::string& out, DateTime date) {
  const DateParts parts = Split(date);
  AppendDateAndTime(out, parts);
  if (parts.ticks != 0) {
    std::int64_t fraction = parts.ticks;
    int width = 7;
    // Each dropped zero narrows the field, which keeps leading zeros right: 500'000 ticks become 5
    // in width 2, ".05". The loop ends because the fraction is not zero.
    while (fraction % 10 == 0) {
      fraction /= 10;
      --width;
    }
    out += '.';
    AppendDigits(out, static_cast<unsigned>(fraction), width);
  }
  out += 'Z';
}

void AppendDateMilliseconds(std::string& out, DateTime date) {
  const DateParts parts = Split(date);
  AppendDateAndTime(out, parts);
  out += '.';
  AppendDigits(out, static_cast<unsigned>(parts.ticks / 10'000), 3);
  out += 'Z';
}

}  // namespace engine::text
