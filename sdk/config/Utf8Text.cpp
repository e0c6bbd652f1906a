/*
 * Classifies Unicode white space and trims it from both ends of UTF-8 text, one whole code point
 * at a time. The result is a view into the caller's text and lasts no longer than that text.
 */
#include "sdk/config/Utf8Text.h"

#include "engine/core/text/Utf8.h"

namespace Palvo::Utf8Text {

bool IsWhiteSpace(char32_t cp) {
  if (cp == 0x20 || (cp >= 0x09 && cp <= 0x0D)) return true;
  if (cp < 0x85) return false;
  return cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
         cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const engine::text::Utf8Sequence s = engine::text::DecodeUtf8(text, begin);
    if (!s.valid || !IsWhiteSpace(s.codePoint)) break;
    begin += s.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Steps back over continuation bytes to the lead byte: for U+3000, stored as E3 80 80, start
    // moves back two bytes from the last.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const engine::text::Utf8Sequence s = engine::text::DecodeUtf8(text.substr(0, end), start);
    // The length check makes sure that the decoded sequence ends exactly at end.
    if (!s.valid || s.length != end - start || !IsWhiteSpace(s.codePoint)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace Palvo::Utf8Text
