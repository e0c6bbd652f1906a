/*
 * Converts bytes to Base64 text and back. Both directions work on a 24-bit group in a 32-bit
 * integer: three bytes on one side, four 6-bit values (sextets) on the other. The decoder
 * classifies characters through a 256-entry table computed at compile time from the same alphabet
 * the encoder writes with, so the two cannot drift apart. Output is sized before the loops and
 * filled through a raw pointer, so the size formulas and the loops must be changed together.
 */
#include "engine/core/text/Base64.h"

#include <array>

namespace engine::text {

namespace {

constexpr std::array<char, 64> kAlphabet = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
    'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f',
    'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v',
    'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};

// 0-63 for alphabet characters, kPad for "=", kSkip for white space, kBad otherwise.
constexpr std::uint8_t kPad = 64, kSkip = 65, kBad = 66;
constexpr std::array<std::uint8_t, 256> MakeValues() {
  std::array<std::uint8_t, 256> values{};
  for (auto& v : values) v = kBad;
  for (std::uint8_t i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
  values['='] = kPad;
  values[' '] = values['\t'] = values['\r'] = values['\n'] = kSkip;
  return values;
}
constexpr std::array<std::uint8_t, 256> kValues = MakeValues();

}  // namespace

void AppendBase64(std::string& out, std::span<const std::uint8_t> bytes) {
  const std::size_t start = out.size();
  // Rounds up to whole groups of four characters: 4 bytes give (4 + 2) / 3 * 4 = 8, exactly what
  // the loop and the tail write.
  out.resize(start + (bytes.size() + 2) / 3 * 4);
  char* write = out.data() + start;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    *write++ = kAlphabet[group >> 18];
    *write++ = kAlphabet[(group >> 12) & 63];
    *write++ = kAlphabet[(group >> 6) & 63];
    *write++ = kAlphabet[group & 63];
  }
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (two ? std::uint32_t{bytes[i + 1]} << 8 : 0);
    *write++ = kAlphabet[group >> 18];
    *write++ = kAlphabet[(group >> 12) & 63];
    *write++ = two ? kAlphabet[(group >> 6) & 63] : '=';
    *write++ = '=';
  }
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  // An upper bound: three bytes per four characters plus one last group. White space and fill only
  // make it too large, and the final resize trims it.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::uint8_t* out = bytes.data();
  std::uint32_t group = 0;
  int held = 0;  // sextets in `group`
  int pads = 0;  // "=" seen
  for (char c : text) {
    const std::uint8_t v = kValues[static_cast<unsigned char>(c)];
    if (v < 64) {
      if (pads > 0) return std::nullopt;
      group = (group << 6) | v;
      if (++held == 4) {
        *out++ = static_cast<std::uint8_t>(group >> 16);
        *out++ = static_cast<std::uint8_t>(group >> 8);
        *out++ = static_cast<std::uint8_t>(group);
        group = 0;
        held = 0;
      }
    } else if (v == kPad) {
      ++pads;
      // After three letters a second "=" makes 3 + 2 > 4 and fails; after a complete group `held`
      // is 0, so "=" fails there too.
      if (held + pads > 4 || held < 2) return std::nullopt;
    } else if (v == kBad) {
      return std::nullopt;
    }
  }
  if (held != 0 || pads != 0) {
    if (held + pads != 4) return std::nullopt;
    // Two sextets carry 12 bits, one byte and 4 spare; three carry 18, two bytes and 2 spare.
    // "QQ==" gives 16 * 64 + 16 = 1040, and 1040 >> 4 = 65, "A".
    if (held == 2) {
      *out++ = static_cast<std::uint8_t>(group >> 4);
    } else {  // held == 3
      *out++ = static_cast<std::uint8_t>(group >> 10);
      *out++ = static_cast<std::uint8_t>(group >> 2);
    }
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

}  // namespace engine::text
