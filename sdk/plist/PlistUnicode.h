#pragma once
// UTF-8 and UTF-16 conversions for the binary encoding's two text forms.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Palvo::plist_unicode {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

/// True when every byte is below 0x80.
bool IsAscii(std::string_view text);

/// Decodes the UTF-8 sequence at `text[pos]`, advancing `pos`; kInvalid for an ill-formed
/// sequence (overlong, surrogate, beyond U+10FFFF, cut short).
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

/// The UTF-16 code units of UTF-8 `text`; false (and `out` unspecified) when `text` is not
/// well-formed UTF-8.
bool Utf8ToUtf16(std::string_view text, std::u16string& out);

/// Appends the UTF-8 form of `units` big-endian UTF-16 code units read from `bytes`; an
/// unpaired surrogate becomes U+FFFD.
void AppendUtf16BigEndianAsUtf8(std::string& out, const std::uint8_t* bytes, std::size_t units);

void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace Palvo::plist_unicode
