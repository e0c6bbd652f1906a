/*
 * Checks, repairs and converts UTF-8 and UTF-16 text. The work on possibly ill-formed UTF-8 goes
 * through DecodeUtf8, which reports a length of at least 1 even for bad bytes, so the loops
 * advance on any input. The two code point helpers at the end skip that decoding and look at byte
 * patterns alone, which is why they need well-formed text.
 */
#include "engine/core/text/Utf8.h"

#include <cstring>

namespace engine::text {

bool IsAscii(std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  // Eight bytes at a time: any high bit set means non-ASCII.
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    // Copying avoids an unaligned or aliasing read; byte order does not matter, as the mask is the
    // same for each byte.
    std::memcpy(&word, p, 8);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; n > 0; ++p, --n)
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  return true;
}

bool IsWellFormedUtf8(std::string_view text) {
  if (IsAscii(text)) return true;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Sequence s = DecodeUtf8(text, pos);
    if (!s.valid) return false;
    pos += s.length;
  }
  return true;
}

// The lead byte announces the length and later bytes carry six bits each: U+00E9 becomes 0xC0 | 3
// and 0x80 | 0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    const char bytes[] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 2);
  } else if (cp < 0x10000) {
    const char bytes[] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 3);
  } else {
    const char bytes[] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 4);
  }
}

bool Utf8ToUtf16(std::string_view utf8, std::u16string& out, BadUtf8 policy) {
  out.clear();
  // Enough for any input: no byte yields more than one unit, and a four-byte sequence yields two.
  out.reserve(utf8.size());
  return ForEachUtf16Unit(utf8, policy, [&](char16_t unit) { out.push_back(unit); });
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // An estimate, not a limit: one unit can take three bytes, and the string then grows.
  out.reserve(utf16.size() + utf16.size() / 2);
  AppendUtf16AsUtf8(out, utf16.size(), [utf16](std::size_t i) { return char32_t{utf16[i]}; });
  return out;
}

std::string ToWellFormedUtf8(std::string_view bytes, BadUtf8 policy) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
  std::string out;
  out.reserve(bytes.size());
  std::size_t runStart = 0;  // start of the well-formed bytes not yet copied
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Sequence s = DecodeUtf8(bytes, pos);
    if (!s.valid) {
      // Copies the pending well-formed run in one piece; the next run starts after the bad bytes,
      // and the last one is copied after the loop.
      out.append(bytes.substr(runStart, pos - runStart));
      const std::size_t count = policy == BadUtf8::ReplaceEachByte ? s.length : 1;
      for (std::size_t i = 0; i < count; ++i) out += kReplacement;
      runStart = pos + s.length;
    }
    pos += s.length;
  }
  out.append(bytes.substr(runStart));
  return out;
}

namespace {

std::size_t LeadLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

}  // namespace

std::size_t CodePointCount(std::string_view utf8) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx; any other byte starts a code point.
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::string_view FirstCodePoints(std::string_view utf8, std::size_t count) {
  std::size_t pos = 0;
  // Trusts the length the lead byte announces. A sequence cut short could carry `pos` past the
  // end, hence the clamp below.
  for (std::size_t n = 0; n < count && pos < utf8.size(); ++n) pos += LeadLength(static_cast<unsigned char>(utf8[pos]));
  return utf8.substr(0, pos < utf8.size() ? pos : utf8.size());
}

}  // namespace engine::text
