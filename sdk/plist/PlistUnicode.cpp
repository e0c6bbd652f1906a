/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. The two directions treat bad
 * input differently: reading UTF-8 is strict and reports failure to the caller, while reading
 * UTF-16 cannot fail and puts U+FFFD in place of each unpaired surrogate.
 */
#include "sdk/plist/PlistUnicode.h"

#include <cstring>

namespace Palvo::plist_unicode {

bool IsAscii(std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  // Eight bytes at a time: any high bit set means non-ASCII.
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    // memcpy allows the read at any alignment, and byte order does not matter because the mask is
    // the same for each byte.
    std::memcpy(&word, p, 8);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; n > 0; ++p, --n) {
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  }
  return true;
}

// `pos` must be below the size of the text. It moves only on success, so after kInvalid it still
// points at the offending sequence.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length;
  char32_t codePoint;
  char32_t minimum;
  // Leads 0x80 to 0xC1 are continuation bytes or could only start overlong forms, and those above
  // 0xF4 would pass U+10FFFF. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 is U+00E9.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return kInvalid;
  }
  if (pos + length > text.size()) return kInvalid;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return kInvalid;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // The lead byte alone does not rule out everything: E0 80 80 decodes to 0, below its minimum of
  // 0x800, and F4 90 80 80 to 0x110000.
  if (codePoint < minimum || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return kInvalid;
  }
  pos += length;
  return codePoint;
}

bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
  out.clear();
  // Enough for any input, since no sequence yields more units than it has bytes.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t codePoint = DecodeUtf8(text, pos);
    if (codePoint == kInvalid) return false;
    if (codePoint < 0x10000) {
      out.push_back(static_cast<char16_t>(codePoint));
    } else {
      // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives the pair D83D DE00.
      const char32_t v = codePoint - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return true;
}

// Performs no checks: the caller has to keep surrogates and values above U+10FFFF out.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

void AppendUtf16BigEndianAsUtf8(std::string& out, const std::uint8_t* bytes, std::size_t units) {
  // One unit needs at most three bytes, and a pair needs four for its two units. `bytes` must hold
  // twice `units` bytes.
  out.reserve(out.size() + units * 3);
  const auto unit = [bytes](std::size_t i) -> char32_t {
    return (char32_t{bytes[2 * i]} << 8) | bytes[2 * i + 1];
  };
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const char32_t low = unit(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    // After an unpaired high surrogate the next unit is not consumed, so D83D 0041 becomes U+FFFD
    // followed by "A".
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : u);
  }
}

}  // namespace Palvo::plist_unicode
