#pragma once
// Text between UTF-8 and Java strings, always through UTF-16 (engine/core/text/Utf8.h). The VM's
// own *StringUTF* functions speak "modified UTF-8" (characters outside the Basic Multilingual
// Plane become six-byte surrogate pairs), so they are never used. Ill-formed UTF-8 becomes one
// U+FFFD per byte (kJavaBadUtf8); a lone surrogate in a Java string becomes U+FFFD.
#include "engine/core/text/Utf8.h"

#include <jni.h>

#include <string>
#include <string_view>

namespace engine {

/// How texts handed to Java treat ill-formed UTF-8.
inline constexpr text::BadUtf8 kJavaBadUtf8 = text::BadUtf8::ReplaceEachByte;

/// A new local reference to a Java string holding `utf8`. Throws JavaException on failure.
jstring NewJavaString(JNIEnv* env, std::string_view utf8);
/// The text of a Java string as UTF-8; a null reference gives the empty text.
std::string JavaStringToUtf8(JNIEnv* env, jstring text);

}  // namespace engine
