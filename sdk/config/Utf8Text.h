#pragma once
// White space of the properties format: all Unicode white space, not only ASCII blanks. The
// conversions themselves (well-formed text from file bytes, code points) are engine/core/text's.
#include <string_view>

namespace Palvo::Utf8Text {

/// True for the white-space code points: U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680,
/// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
bool IsWhiteSpace(char32_t codePoint);

/// `text` (well-formed UTF-8) without white space at either end.
std::string_view Trim(std::string_view text);

}  // namespace Palvo::Utf8Text
