// The shared text module against hostile input: one table of ill-formed UTF-8 run through every
// conversion under each policy, lone surrogates in UTF-16, bad Base64, and the date texts.
#include "engine/core/text/Base64.h"
#include "engine/core/text/DateText.h"
#include "engine/core/text/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::text::BadUtf8;

// A macro rather than a constant, so that it joins with neighbouring string literals at compile
// time: "a" R "b" is one literal.
#define R "\xEF\xBF\xBD"  // U+FFFD in UTF-8

// One ill-formed input with the text expected under each replacing policy. The columns differ only
// where a valid start of a sequence is cut short: F0 9F 98 before "x" gives one replacement by
// subpart but three by byte.
struct HostileUtf8 {
  const char* what;
  std::string input;
  std::string bySubpart;  // BadUtf8::ReplaceEachSubpart
  std::string byByte;     // BadUtf8::ReplaceEachByte
};

// "a\x80" and "b" are separate literals because b is a hex digit and would otherwise be read as
// part of the escape. Overlong forms and encoded surrogates give one replacement per byte under
// both policies, since their second byte can never follow that lead. In the last row the bad E4
// must not swallow the valid C3 A9 after it.
const HostileUtf8 kHostile[] = {
    {"stray continuation", "a\x80" "b", "a" R "b", "a" R "b"},
    {"two stray continuations", "\x80\xBF", R R, R R},
    {"overlong 2-byte slash", "\xC0\xAF", R R, R R},
    {"overlong C1 lead", "\xC1\xBF", R R, R R},
    {"overlong 3-byte NUL", "\xE0\x80\x80", R R R, R R R},
    {"overlong 4-byte", "\xF0\x8F\xBF\xBF", R R R R, R R R R},
    {"encoded high surrogate", "\xED\xA0\x80", R R R, R R R},
    {"encoded low surrogate", "\xED\xBF\xBF", R R R, R R R},
    {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", R R R R R R, R R R R R R},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", R R R R, R R R R},
    {"F5 lead", "\xF5\x80\x80\x80", R R R R, R R R R},
    {"FF byte", "x\xFF", "x" R, "x" R},
    {"2-byte cut at the end", "a\xC3", "a" R, "a" R},
    {"3-byte cut at the end", "a\xE4\xB8", "a" R, "a" R R},
    {"4-byte cut before ASCII", "\xF0\x9F\x98x", R "x", R R R "x"},
    {"3-byte cut before a 2-byte", "\xE4\xC3\xA9", R "\xC3\xA9", R "\xC3\xA9"},
};

// Well-formed edges: each comes back unchanged under every policy.
const char* const kWellFormed[] = {
    "",
    "plain ASCII",
    "\xC2\x80",              // U+0080
    "\xDF\xBF",              // U+07FF
    "\xE0\xA0\x80",          // U+0800
    "\xED\x9F\xBF",          // U+D7FF, last before the surrogates
    "\xEE\x80\x80",          // U+E000, first after them
    "\xEF\xBF\xBF",          // U+FFFF
    "\xF0\x90\x80\x80",      // U+10000
    "\xF4\x8F\xBF\xBF",      // U+10FFFF
    "w\xC3\xB6rld \xF0\x9F\x98\x80",
};

// Uses EXPECT because a fatal ASSERT can only stand in a function returning void. Decoding with
// Reject also proves that the expected text in the table is itself well-formed.
std::u16string Utf16Of(const std::string& wellFormed) {
  std::u16string units;
  EXPECT_TRUE(engine::text::Utf8ToUtf16(wellFormed, units, BadUtf8::Reject));
  return units;
}

TEST(TextUtf8, IllFormedSequencesAreRejectedOrReplacedAsThePolicySays) {
  for (const HostileUtf8& row : kHostile) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(engine::text::IsWellFormedUtf8(row.input));
    std::u16string units;
    EXPECT_FALSE(engine::text::Utf8ToUtf16(row.input, units, BadUtf8::Reject));
    std::size_t seen = 0;
    EXPECT_FALSE(engine::text::ForEachCodePoint(row.input, BadUtf8::Reject, [&](char32_t) { ++seen; }));

    EXPECT_EQ(engine::text::ToWellFormedUtf8(row.input, BadUtf8::ReplaceEachSubpart), row.bySubpart);
    EXPECT_EQ(engine::text::ToWellFormedUtf8(row.input, BadUtf8::ReplaceEachByte), row.byByte);
    // The same units variable is used for both conversions, so the comparisons hold only if each
    // call replaces the earlier contents instead of adding to them.
    ASSERT_TRUE(engine::text::Utf8ToUtf16(row.input, units, BadUtf8::ReplaceEachSubpart));
    EXPECT_EQ(units, Utf16Of(row.bySubpart));
    ASSERT_TRUE(engine::text::Utf8ToUtf16(row.input, units, BadUtf8::ReplaceEachByte));
    EXPECT_EQ(units, Utf16Of(row.byByte));
  }
}

// The edges sit on both sides of each change in length: U+07FF is the last code point in two
// bytes, U+0800 the first in three. U+D7FF and U+E000 enclose the surrogate range, which the
// hostile table covers.
TEST(TextUtf8, WellFormedEdgesPassUnchanged) {
  for (const char* text : kWellFormed) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(engine::text::IsWellFormedUtf8(text));
    EXPECT_EQ(engine::text::ToWellFormedUtf8(text, BadUtf8::ReplaceEachSubpart), text);
    EXPECT_EQ(engine::text::ToWellFormedUtf8(text, BadUtf8::ReplaceEachByte), text);
    std::u16string units;
    ASSERT_TRUE(engine::text::Utf8ToUtf16(text, units, BadUtf8::Reject));
    EXPECT_EQ(engine::text::Utf16ToUtf8(units), text) << "round trip";
  }
  // A NUL is a character like any other.
  const std::string withNul("a\0b", 3);
  // The string was built with an explicit length of 3; from a plain literal it would end at the
  // NUL and hold only "a".
  EXPECT_EQ(engine::text::ToWellFormedUtf8(withNul, BadUtf8::ReplaceEachSubpart), withNul);
  EXPECT_EQ(engine::text::DecodeUtf8("\xF4\x8F\xBF\xBF", 0).codePoint, U'\U0010FFFF');
}

// Utf16ToUtf8 and AppendUtf16AsUtf8 must agree on each row, whether the units come from a string
// or from a callback that assembles them.
TEST(TextUtf16, LoneSurrogatesBecomeReplacementCharacters) {
  struct Row {
    const char* what;
    std::u16string input;
    std::string expected;
  };
  const Row rows[] = {
      {"high half at the end", std::u16string{u'a', char16_t(0xD800)}, "a" R},
      {"low half alone", std::u16string{char16_t(0xDC00), u'x'}, R "x"},
      {"high half before a letter", std::u16string{char16_t(0xD83D), u'A'}, R "A"},
      {"halves in the wrong order", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, R R},
      {"two high halves, then a low one", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       R "\xF0\x9F\x98\x80"},
      {"a pair", std::u16string{char16_t(0xD83D), char16_t(0xDE00)}, "\xF0\x9F\x98\x80"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(engine::text::Utf16ToUtf8(row.input), row.expected);
    // The same units stored big-endian, read in place.
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : row.input) {
      bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
      bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    }
    // The leading "<" shows that the function appends and leaves earlier text in place.
    std::string out = "<";
    // The length is in 16-bit units, not bytes. Unit i occupies bytes 2i and 2i+1, high byte
    // first, so D8 3D is read back as 0xD83D.
    engine::text::AppendUtf16AsUtf8(out, row.input.size(), [&](std::size_t i) {
      return static_cast<char32_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    });
    EXPECT_EQ(out, "<" + row.expected);
  }
}

// The text is 1 + 2 + 3 + 4 = 10 bytes but 4 code points, so a function counting bytes would fail
// here. Asking for 9 returns the whole text instead of reading past its end.
TEST(TextUtf8, CodePointsOfWellFormedText) {
  const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // a, é, 中, 😀
  EXPECT_EQ(engine::text::CodePointCount(text), 4u);
  EXPECT_EQ(engine::text::FirstCodePoints(text, 0), "");
  EXPECT_EQ(engine::text::FirstCodePoints(text, 2), "a\xC3\xA9");
  EXPECT_EQ(engine::text::FirstCodePoints(text, 3), "a\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(engine::text::FirstCodePoints(text, 9), text);
}

TEST(TextBase64, BadTextIsRefused) {
  struct Row {
    const char* what;
    const char* input;
    // nullopt means the text is refused. An empty input is valid and decodes to an empty string,
    // which is a different result.
    std::optional<std::string> bytes;
  };
  // "QQ==" holds 010000 010000, whose first 8 bits are 01000001, the letter A. Space, tab, CR and
  // LF are skipped anywhere, but fill is compulsory, must complete the group of four and must end
  // the text.
  const Row rows[] = {
      {"empty", "", std::string()},
      {"one byte", "QQ==", std::string("A")},
      {"two bytes", "QUI=", std::string("AB")},
      {"three bytes", "QUJD", std::string("ABC")},
      {"white space anywhere", " Q U\nJ\tD\r", std::string("ABC")},
      {"fill missing", "QQ", std::nullopt},
      {"one letter", "Q", std::nullopt},
      {"fill after one letter", "Q===", std::nullopt},
      {"fill too short", "QQ=", std::nullopt},
      {"too much fill", "QQ===", std::nullopt},
      {"fill only", "====", std::nullopt},
      {"fill first", "=QQQ", std::nullopt},
      {"letter after fill", "QQ=A", std::nullopt},
      {"group after fill", "QQ==QUJD", std::nullopt},
      {"outside the alphabet", "QU*D", std::nullopt},
      {"URL-safe alphabet", "QU-_", std::nullopt},
      {"vertical tab", "QUJD\v", std::nullopt},
      {"non-ASCII", "QU\xC3\xA9", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto decoded = engine::text::DecodeBase64(row.input);
    // Fatal, because the comparison below dereferences row.bytes and relies on both sides being
    // present together.
    ASSERT_EQ(decoded.has_value(), row.bytes.has_value());
    if (decoded) {
      EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *row.bytes);
    }
  }
}

TEST(TextBase64, EveryLengthRoundTrips) {
  // Indexed by the number of input bytes, so it needs one entry more than the byte list has. For n
  // = 2 the bytes 00 FF split into 000000 001111 and 1111 padded to 111100, which are A, P and 8,
  // plus one fill sign.
  const char* const encoded[] = {"", "AA==", "AP8=", "AP8Q", "AP8QgA==", "AP8QgH8="};
  const std::vector<std::uint8_t> all = {0x00, 0xFF, 0x10, 0x80, 0x7F};
  for (std::size_t n = 0; n <= all.size(); ++n) {
    SCOPED_TRACE(n);
    const std::vector<std::uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    std::string text = "prefix:";
    engine::text::AppendBase64(text, bytes);
    EXPECT_EQ(text, std::string("prefix:") + encoded[n]);
    EXPECT_EQ(engine::text::DecodeBase64(encoded[n]), bytes);
  }
}

// The full form drops trailing zeros and leaves the fraction out when it is zero, so 1500 ms is
// written as 1.5. The millisecond form has three digits in each row.
TEST(TextDate, DatesAreWrittenInUtc) {
  using engine::text::DateTicks;
  using engine::text::DateTime;
  using namespace std::chrono;
  struct Row {
    DateTime date;
    const char* full;
    const char* milliseconds;
  };
  const DateTime epoch{};
  // One DateTicks is 100 ns, hence seven decimals. One tick before the epoch must fall in 1969,
  // and its milliseconds are cut to .999, not rounded up into 1970. The last two rows cover the
  // first and last years with four digits.
  const Row rows[] = {
      {epoch, "1970-01-01T00:00:00Z", "1970-01-01T00:00:00.000Z"},
      {epoch + DateTicks{1}, "1970-01-01T00:00:00.0000001Z", "1970-01-01T00:00:00.000Z"},
      {epoch + milliseconds{1500}, "1970-01-01T00:00:01.5Z", "1970-01-01T00:00:01.500Z"},
      {epoch - DateTicks{1}, "1969-12-31T23:59:59.9999999Z", "1969-12-31T23:59:59.999Z"},
      {DateTime{sys_days{year{1} / 1 / 1}.time_since_epoch()}, "0001-01-01T00:00:00Z", "0001-01-01T00:00:00.000Z"},
      {DateTime{sys_days{year{9999} / 12 / 31}.time_since_epoch() + hours{23} + minutes{59} + seconds{59}},
       "9999-12-31T23:59:59Z", "9999-12-31T23:59:59.000Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.full);
    std::string full, ms;
    engine::text::AppendDate(full, row.date);
    engine::text::AppendDateMilliseconds(ms, row.date);
    EXPECT_EQ(full, row.full);
    EXPECT_EQ(ms, row.milliseconds);
  }
}

#undef R

}  // namespace
