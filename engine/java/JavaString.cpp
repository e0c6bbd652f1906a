#include "engine/java/JavaString.h"

#include "engine/java/JavaInternal.h"

#include <vector>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one code point at `i` (advancing it); malformed input yields U+FFFD and skips one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + length > s.size()) {
    ++i;
    return kReplacement;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(b)) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
  if (cp < minimum || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return kReplacement;
  }
  i += length;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

template <typename Sink> void EncodeUtf16(std::string_view utf8, Sink&& push) {
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = DecodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      push(static_cast<char16_t>(0xD800 + (cp >> 10)));
      push(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      push(static_cast<char16_t>(cp));
    }
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  EncodeUtf16(utf8, [&](char16_t unit) { out += unit; });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() + utf16.size() / 2);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);  // a lone surrogate
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
  // Short texts (almost all of them) are converted on the stack.
  constexpr std::size_t kStackUnits = 256;
  jstring result = nullptr;
  if (utf8.size() <= kStackUnits) {
    jchar units[kStackUnits];
    std::size_t count = 0;
    EncodeUtf16(utf8, [&](char16_t unit) { units[count++] = unit; });
    result = env->NewString(units, static_cast<jsize>(count));
  } else {
    std::vector<jchar> units;
    units.reserve(utf8.size());
    EncodeUtf16(utf8, [&](char16_t unit) { units.push_back(unit); });
    result = env->NewString(units.data(), static_cast<jsize>(units.size()));
  }
  if (env->ExceptionCheck() || !result) detail::ThrowPendingJavaException(env, "NewString");
  return result;
}

std::string JavaStringToUtf8(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  constexpr jsize kStackUnits = 256;
  jchar small[kStackUnits];
  std::vector<jchar> large;
  jchar* units = small;
  if (length > kStackUnits) {
    large.resize(static_cast<std::size_t>(length));
    units = large.data();
  }
  env->GetStringRegion(text, 0, length, units);
  if (env->ExceptionCheck()) detail::ThrowPendingJavaException(env, "GetStringRegion");
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length)));
}

}  // namespace engine
