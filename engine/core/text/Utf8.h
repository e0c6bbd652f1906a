#pragma once
// UTF-8, UTF-16 and code points: the one implementation behind every text conversion of the
// engine and the SDK layer (Java strings, property lists, configuration files).
//
// Well-formed UTF-8 is Unicode's table 3-7. Ill-formed are: stray continuation bytes, the bytes
// C0, C1 and F5..FF, overlong forms, encoded surrogates (U+D800..U+DFFF), values beyond
// U+10FFFF, and sequences cut short. What becomes of an ill-formed sequence is the caller's
// explicit choice:
//   BadUtf8::Reject              the conversion fails (property lists refuse such text)
//   BadUtf8::ReplaceEachSubpart  one U+FFFD per maximal ill-formed subpart, Unicode's
//                                recommended practice (configuration files)
//   BadUtf8::ReplaceEachByte     one U+FFFD per byte of it (Java strings)
// The two differ only for a sequence cut short: "\xE4\xB8" is one subpart but two bytes.
// In UTF-16, a surrogate without its other half becomes U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

enum class BadUtf8 : unsigned char { Reject, ReplaceEachSubpart, ReplaceEachByte };

struct Utf8Sequence {
  char32_t codePoint = 0;  // meaningful only when `valid`
  std::size_t length = 0;  // bytes of the sequence, or of its maximal ill-formed subpart (>= 1)
  bool valid = false;
};

/// Decodes the sequence that starts at `text[pos]` (pos < text.size()).
inline Utf8Sequence DecodeUtf8(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  char32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return {0, 1, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (pos + i >= text.size()) return {0, i, false};
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return {0, i, false};
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  return {codePoint, length, true};
}

/// True when every byte is below 0x80.
bool IsAscii(std::string_view text);
/// True when `text` is well-formed UTF-8.
bool IsWellFormedUtf8(std::string_view text);

/// Appends the UTF-8 form of a code point (a Unicode scalar value).
void AppendUtf8(std::string& out, char32_t codePoint);

/// Calls `sink(char32_t)` for each code point of `utf8`, ill-formed sequences handled by
/// `policy`. With BadUtf8::Reject it stops at the first ill-formed sequence and returns false.
template <typename Sink>
bool ForEachCodePoint(std::string_view utf8, BadUtf8 policy, Sink&& sink) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Sequence s = DecodeUtf8(utf8, pos);
    pos += s.length;
    if (s.valid) {
      sink(s.codePoint);
    } else if (policy == BadUtf8::Reject) {
      return false;
    } else {
      const std::size_t count = policy == BadUtf8::ReplaceEachByte ? s.length : 1;
      for (std::size_t i = 0; i < count; ++i) sink(kReplacementCharacter);
    }
  }
  return true;
}

/// Calls `push(char16_t)` for each UTF-16 code unit of `utf8`; returns like ForEachCodePoint.
template <typename Push>
bool ForEachUtf16Unit(std::string_view utf8, BadUtf8 policy, Push&& push) {
  return ForEachCodePoint(utf8, policy, [&](char32_t codePoint) {
    if (codePoint < 0x10000) {
      push(static_cast<char16_t>(codePoint));
    } else {
      const char32_t v = codePoint - 0x10000;
      push(static_cast<char16_t>(0xD800 + (v >> 10)));
      push(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
  });
}

/// The UTF-16 form of `utf8` in `out` (replaced); false, `out` unspecified, when `policy` is
/// Reject and `utf8` is ill-formed.
bool Utf8ToUtf16(std::string_view utf8, std::u16string& out, BadUtf8 policy);

/// Appends the UTF-8 form of `count` UTF-16 code units, `unitAt(i)` giving the i-th (so that
/// units stored in any byte order are read in place).
template <typename UnitAt>
void AppendUtf16AsUtf8(std::string& out, std::size_t count, UnitAt&& unitAt) {
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t unit = unitAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count) {
      const char32_t next = unitAt(i + 1);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacementCharacter : unit);
  }
}

std::string Utf16ToUtf8(std::u16string_view utf16);

/// `bytes` with every ill-formed sequence replaced as `policy` says (which must not be Reject).
/// Well-formed input comes back unchanged.
std::string ToWellFormedUtf8(std::string_view bytes, BadUtf8 policy);

/// The number of code points of well-formed `utf8`.
std::size_t CodePointCount(std::string_view utf8);
/// Well-formed `utf8` cut after its first `count` code points (all of it when shorter).
std::string_view FirstCodePoints(std::string_view utf8, std::size_t count);

}  // namespace engine::text
