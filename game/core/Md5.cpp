/*
 * Hashes bytes with OpenSSL's one-shot digest and spells the 16 result bytes as 32 hex digits; a
 * failure logs an error and returns an empty string.
 */
#include "game/core/Md5.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

std::string Md5Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
    engine::Log::Error("MD5: the digest could not be computed");
    return {};
  }
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // Room for two digits and snprintf's terminator, which is not appended.
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex.append(pair, 2);
  }
  return hex;
}
