#pragma once
// Text between UTF-8 and Java strings, always through UTF-16. The VM's own *StringUTF* functions
// speak "modified UTF-8" (characters outside the Basic Multilingual Plane become six-byte
// surrogate pairs), so they are never used. Invalid input becomes U+FFFD.
#include <jni.h>

#include <string>
#include <string_view>

namespace engine {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

/// A new local reference to a Java string holding `utf8`. Throws JavaException on failure.
jstring NewJavaString(JNIEnv* env, std::string_view utf8);
/// The text of a Java string as UTF-8; a null reference gives the empty text.
std::string JavaStringToUtf8(JNIEnv* env, jstring text);

}  // namespace engine
