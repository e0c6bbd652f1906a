#pragma once
// UTF-8 helpers for the configuration readers: turning file bytes into well-formed text and
// trimming white space the way the properties format defines it (all Unicode white space,
// not only ASCII blanks).
#include <cstddef>
#include <string>
#include <string_view>

namespace Palvo::Utf8Text {

/// `bytes` as well-formed UTF-8: every ill-formed sequence (stray continuation byte, truncated
/// or overlong sequence, surrogate, value above U+10FFFF) becomes one U+FFFD per maximal
/// ill-formed subpart, the usual replacement practice of UTF-8 decoders.
std::string ToWellFormed(std::string_view bytes);

/// True for the white-space code points: U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680,
/// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
bool IsWhiteSpace(char32_t codePoint);

/// `text` (well-formed UTF-8) without white space at either end.
std::string_view Trim(std::string_view text);

/// `text` cut after its first `count` code points (the whole text when it is shorter).
std::string_view FirstCodePoints(std::string_view text, std::size_t count);

/// Number of code points of well-formed UTF-8 `text`.
std::size_t CodePointCount(std::string_view text);

}  // namespace Palvo::Utf8Text
