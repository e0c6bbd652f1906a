#pragma once
// The MD5 digest of some bytes as 32 lower-case hexadecimal digits (OpenSSL's EVP interface).
// Kept apart from the game headers: OpenSSL declares a global type named UI, as the game's
// panel base is named.
#include <string>
#include <string_view>

/// "" after one error line if the digest cannot be computed.
std::string Md5Hex(std::string_view bytes);
