#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" fill): the one encoder and decoder of the engine and
// the SDK layer (property-list data, configuration values).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

/// Appends `bytes` in Base64 with "=" fill and no line breaks.
void AppendBase64(std::string& out, std::span<const std::uint8_t> bytes);

/// Decodes Base64 with "=" fill; spaces, tabs, CR and LF anywhere are skipped. Nothing (nullopt)
/// for a character outside the alphabet, a letter after "=", a group cut short (one letter, or
/// two or three without their fill), fill where the group has fewer than two letters, and more
/// fill than the group leaves room for.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace engine::text
