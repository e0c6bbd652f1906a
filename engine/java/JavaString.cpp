/*
 * Converts text between UTF-8 and Java strings by way of a UTF-16 buffer, on the stack up to 256
 * units and on the heap beyond. Both directions copy through that buffer, so no characters stay
 * pinned in the VM when an exception is thrown.
 */
#include "engine/java/JavaString.h"

#include "engine/java/JavaInternal.h"

#include <vector>

namespace engine {

jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
  // Short texts (almost all of them) are converted on the stack.
  constexpr std::size_t kStackUnits = 256;
  jstring result = nullptr;
  // The byte count bounds the unit count: one to three bytes give one unit, four bytes give two,
  // and a bad byte gives one. So 256 bytes always fit `units`.
  if (utf8.size() <= kStackUnits) {
    jchar units[kStackUnits];
    std::size_t count = 0;
    text::ForEachUtf16Unit(utf8, kJavaBadUtf8, [&](char16_t unit) { units[count++] = unit; });
    result = env->NewString(units, static_cast<jsize>(count));
  } else {
    std::vector<jchar> units;
    units.reserve(utf8.size());
    text::ForEachUtf16Unit(utf8, kJavaBadUtf8, [&](char16_t unit) { units.push_back(unit); });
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
  std::string result;
  // A guess at one and a half bytes per unit: ASCII needs one, other characters up to three, and
  // the string grows when needed.
  result.reserve(static_cast<std::size_t>(length) + static_cast<std::size_t>(length) / 2);
  text::AppendUtf16AsUtf8(result, static_cast<std::size_t>(length), [units](std::size_t i) { return char32_t{units[i]}; });
  return result;
}

}  // namespace engine
