/*
 * Converts scalar values to and from their text forms. The parsers for numbers and dates trim the
 * text first and then demand that all of it is consumed, so trailing characters are an error. Text
 * of the wrong shape ends in a Format error through one shared helper, while well-shaped integers
 * and dates that do not fit give a Range error; reals that do not fit become infinity or zero
 * instead. The appending functions add to the caller's string and leave what it already holds. No
 * state is kept between calls, and no locale is consulted.
 */
#include "sdk/plist/PlistText.h"

#include "engine/core/text/DateText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/text/Base64.h"
#include "sdk/plist/PlistError.h"

namespace Palvo::plist_text {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// One tick is 100 ns, the unit in which dates are counted here.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// The white space that number texts may carry around them.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

[[noreturn]] void Malformed(std::string_view what, std::string_view text) {
  // The quoted text is cut to 64 bytes, which keeps the message short when a large Base64 block is
  // at fault.
  std::string shown(text.substr(0, 64));
  if (text.size() > 64) shown += "...";
  throw PlistError(PlistErrorKind::Format,
                   "malformed " + std::string(what) + " text '" + shown + "'");
}

// Only `text` is folded, and only A to Z, so `lower` must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// Digit value of `c` in `digits`, or -1.
int DigitsValue(std::string_view digits) {
  // Reads the whole run as one decimal number; a single non-digit makes the result -1, which the
  // range checks in ParseDate reject. The callers pass two or four digits, so the int cannot
  // overflow.
  int value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

PlistDate MinDate() {
  return PlistDate{sys_days{std::chrono::year{1} / 1 / 1}.time_since_epoch()};
}

// One tick before the start of year 10000, so the limit itself is a valid date and comparisons
// against it are inclusive.
PlistDate MaxDate() {
  return PlistDate{sys_days{std::chrono::year{10000} / 1 / 1}.time_since_epoch()} -
         PlistDuration{1};
}

std::int32_t ParseInteger(std::string_view text) {
  const std::string_view number = Trim(text);
  std::string_view digits = number;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) Malformed("integer", text);
  std::int64_t value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) Malformed("integer", text);
    value = value * 10 + (c - '0');
    // Stops before the 64-bit value can overflow on long input. The bound is 2147483648, one above
    // the largest int32, because that magnitude is still valid with a minus sign.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) break;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    // Finish the malformed check before calling it a range error.
    for (char c : digits) {
      // The loop above may have stopped early, so the remaining characters are still unchecked:
      // "99999999999x" has to be a Format error, not a Range error.
      if (!IsDigit(c)) Malformed("integer", text);
    }
    throw PlistError(PlistErrorKind::Range, "integer '" + std::string(number.substr(0, 64)) +
                                                "' is outside the 32-bit range");
  }
  return static_cast<std::int32_t>(value);
}

double ParseReal(std::string_view text) {
  std::string_view rest = Trim(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // The sign is kept apart and multiplied in at the end, so "-0" gives negative zero.
  const double sign = negative ? -1.0 : 1.0;
  if (EqualsIgnoringCase(rest, "nan")) return std::numeric_limits<double>::quiet_NaN();
  if (EqualsIgnoringCase(rest, "inf") || EqualsIgnoringCase(rest, "infinity")) {
    return sign * std::numeric_limits<double>::infinity();
  }

  // The common case, digits with an optional point and exponent, goes straight to
  // from_chars; group separators and out-of-range values take the slower path below.
  if (rest.find(',') == std::string_view::npos && !rest.empty() &&
      (IsDigit(rest.front()) || rest.front() == '.')) {
    double value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value,
                                              std::chars_format::general);
    // A partial match or an out-of-range result is not an error yet; it falls through to the
    // slower path, which decides.
    if (error == std::errc() && end == rest.data() + rest.size()) return sign * value;
  }

  // Copy without group separators; check the shape on the way.
  std::string plain;
  plain.reserve(rest.size());
  std::size_t pos = 0;
  std::size_t wholeDigits = 0, fractionDigits = 0;
  // A comma counts only after a first whole digit, and group sizes are not checked: "1,234.5"
  // becomes "1234.5", and "12,34" is read as 1234, but ",5" is malformed.
  while (pos < rest.size() && (IsDigit(rest[pos]) || (rest[pos] == ',' && wholeDigits > 0))) {
    if (rest[pos] != ',') {
      plain += rest[pos];
      ++wholeDigits;
    }
    ++pos;
  }
  if (pos < rest.size() && rest[pos] == '.') {
    plain += '.';
    ++pos;
    while (pos < rest.size() && IsDigit(rest[pos])) {
      plain += rest[pos++];
      ++fractionDigits;
    }
  }
  // One digit on either side of the point is enough, so "5." and ".5" pass while "." alone does
  // not.
  if (wholeDigits + fractionDigits == 0) Malformed("real", text);
  if (pos < rest.size() && (rest[pos] == 'e' || rest[pos] == 'E')) {
    // Always written in lower case, because the out-of-range branch below searches for 'e'.
    plain += 'e';
    ++pos;
    if (pos < rest.size() && (rest[pos] == '+' || rest[pos] == '-')) plain += rest[pos++];
    std::size_t exponentDigits = 0;
    while (pos < rest.size() && IsDigit(rest[pos])) {
      plain += rest[pos++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) Malformed("real", text);
  }
  if (pos != rest.size()) Malformed("real", text);

  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value,
                                            std::chars_format::general);
  // std::from_chars leaves the value unmodified in this case, so the result has to be worked out
  // from the text.
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: the nearest double is infinity or zero. The
    // position of the first non-zero digit against the exponent tells which.
    const std::size_t e = plain.find('e');
    const std::string_view mantissa = std::string_view(plain).substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
      std::string_view digits = std::string_view(plain).substr(e + 1);
      const bool negativeExponent = !digits.empty() && digits.front() == '-';
      if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
      }
      for (char c : digits) {
        exponent = exponent * 10 + (c - '0');
        // An exponent this large already settles the answer for ordinary mantissas, and stopping
        // here keeps the long long from overflowing.
        if (exponent > 1'000'000'000) break;
      }
      if (negativeExponent) exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t firstNonZero = mantissa.find_first_of("123456789");
    const long long pointPos =
        static_cast<long long>(point == std::string_view::npos ? mantissa.size() : point);
    // Counts the whole digits from the first non-zero one, or, as a negative number, the zeros
    // after the point. "1e400" gives 1 - 0 = 1, and 1 + 400 is above zero: infinity. "0.001e-400"
    // gives 1 - 4 + 1 = -2, and -2 - 400 is below zero: zero.
    long long magnitude = pointPos - static_cast<long long>(firstNonZero);
    if (point != std::string_view::npos && firstNonZero > point) ++magnitude;
    return (magnitude + exponent > 0) ? sign * std::numeric_limits<double>::infinity()
                                      : sign * 0.0;
  }
  if (error != std::errc() || end != plain.data() + plain.size()) Malformed("real", text);
  return sign * value;
}

PlistDate ParseDate(std::string_view text) {
  // The length test has to come first in the condition below, since the fixed positions are
  // indexed without further checks.
  const std::string_view t = Trim(text);
  // YYYY-MM-DDTHH:MM:SS, at least 19 characters.
  if (t.size() < 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
      t[16] != ':') {
    Malformed("date", text);
  }
  const int year = DigitsValue(t.substr(0, 4));
  const int month = DigitsValue(t.substr(5, 2));
  const int day = DigitsValue(t.substr(8, 2));
  const int hour = DigitsValue(t.substr(11, 2));
  const int minute = DigitsValue(t.substr(14, 2));
  const int second = DigitsValue(t.substr(17, 2));
  // Non-digits arrive as -1 and fail the lower bounds. Hour 24 and second 60 are rejected too.
  if (year < 1 || month < 1 || day < 1 || hour < 0 || minute < 0 || second < 0 || hour > 23 ||
      minute > 59 || second > 59) {
    Malformed("date", text);
  }
  const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                           std::chrono::day{static_cast<unsigned>(day)}};
  // Catches days the month does not have, such as 2023-02-29.
  if (!ymd.ok()) Malformed("date", text);

  std::size_t pos = 19;
  std::int64_t ticks = 0;
  if (pos < t.size() && t[pos] == '.') {
    ++pos;
    int digits = 0;
    bool roundUp = false;
    while (pos < t.size() && IsDigit(t[pos])) {
      // Seven digits make whole ticks and the eighth only decides the rounding; later ones are
      // read and ignored. ".12345678" gives 1234567 and rounds up to 1234568.
      if (digits < 7) {
        ticks = ticks * 10 + (t[pos] - '0');
      } else if (digits == 7) {
        roundUp = t[pos] >= '5';
      }
      ++digits;
      ++pos;
    }
    if (digits == 0) Malformed("date", text);
    // Scales short fractions to ticks: ".5" becomes 5 and then, after six multiplications,
    // 5000000.
    for (int d = digits; d < 7; ++d) ticks *= 10;
    // May reach a full second, as for ".99999995"; the sum below carries it over.
    if (roundUp) ++ticks;
  }
  std::int64_t offsetSeconds = 0;
  if (pos < t.size()) {
    if (t[pos] == 'Z' && pos + 1 == t.size()) {
      pos += 1;
    } else if ((t[pos] == '+' || t[pos] == '-') && pos + 6 == t.size() && t[pos + 3] == ':') {
      const int offsetHours = DigitsValue(t.substr(pos + 1, 2));
      const int offsetMinutes = DigitsValue(t.substr(pos + 4, 2));
      if (offsetHours < 0 || offsetMinutes < 0 || offsetHours > 14 || offsetMinutes > 59) {
        Malformed("date", text);
      }
      // The offset is how far the written time is ahead of UTC, so it is subtracted below:
      // 12:00:00+02:00 becomes 10:00:00.
      offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (t[pos] == '-' ? -1 : 1);
      pos += 6;
    } else {
      Malformed("date", text);
    }
  }
  const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                   sys_days{ymd}.time_since_epoch()).count() +
                               hour * 3600 + minute * 60 + second - offsetSeconds;
  const PlistDate date{PlistDuration{seconds * kTicksPerSecond + ticks}};
  // Checked after the offset is applied, because it can push a date over the edge:
  // 0001-01-01T00:00:00+01:00 lies before the first date. Years of at most four digits keep the
  // tick count well within 64 bits.
  if (date < MinDate() || date > MaxDate()) {
    throw PlistError(PlistErrorKind::Range,
                     "date '" + std::string(t) + "' is outside the years 1 to 9999");
  }
  return date;
}

PlistData DecodeBase64(std::string_view text) {
  std::optional<PlistData> bytes = engine::text::DecodeBase64(text);
  if (!bytes) Malformed("Base64", text);
  return std::move(*bytes);
}

void AppendInteger(std::string& out, std::int64_t value) {
  // The longest value, the lowest int64, takes 20 characters.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendReal(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  // Shortest round-trip digits in scientific form: "-d.ddde+XX".
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  int exponent = 0;
  // Skips a "+", which std::from_chars does not accept; a "-" is left for it to read.
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'),
                  scientific.data() + scientific.size(), exponent);
  if (!mantissa.empty() && mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  const int count = static_cast<int>(digits.size());
  // Places the point by the exponent: 1234.5 has digits "12345" and exponent 3 and splits after
  // four digits, while 0.00125 has "125" and -3 and gets two zeros after "0.". Whole numbers get
  // no fraction, so 100 is written "100", unlike in the JSON dump.
  if (exponent >= -4 && exponent <= 14) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else if (count <= exponent + 1) {
      out += digits;
      out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
      out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
      out += '.';
      out.append(digits, static_cast<std::size_t>(exponent + 1));
    }
    return;
  }
  out += digits[0];
  if (count > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  // Pads the exponent to two digits, so 1e15 becomes "1E+15" and 1.5e-7 becomes "1.5E-07"; from
  // 100 on it takes three.
  engine::text::AppendDigits(out, static_cast<unsigned>(magnitude), magnitude >= 100 ? 3 : 2);
}

}  // namespace Palvo::plist_text
