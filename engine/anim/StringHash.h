#pragma once
// The numeric id of a name used by animators for parameters and states: the CRC-32 (IEEE, as in
// zlib) of its UTF-8 bytes, read as a signed 32-bit integer.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr std::int32_t StringToHash(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char ch : text) {
    crc ^= static_cast<std::uint8_t>(ch);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return static_cast<std::int32_t>(~crc);
}

}  // namespace engine
