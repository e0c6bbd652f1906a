#include "engine/render/FontFile.h"

#include "engine/core/Assets.h"

#include <stb_truetype.h>

#include <cstdint>

namespace engine {

namespace {
// Far beyond any font the game ships or a system holds; a bigger file is not read whole.
constexpr std::uintmax_t kMaxFontBytes = 64u * 1024u * 1024u;
}  // namespace

std::string FontFileProblem(const std::filesystem::path& file) {
  // Through the asset reader: a font of the packaged archive is checked like a file.
  std::string data;
  try {
    if (!AssetExists(file)) return "not found";
    data = ReadAsset(file);  // refuses anything past kMaxAssetBytes
  } catch (const AssetError& e) {
    return "could not be read (" + e.reason() + ")";
  }
  const std::uintmax_t size = data.size();
  if (size < 12) return "not a font";
  if (size > kMaxFontBytes) return "too large for a font";
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
  if (offset < 0 || static_cast<std::uintmax_t>(offset) + 12 > size) return "not a font";
  // stb_truetype trusts the table directory: every table must lie inside the file (a cut
  // file would be read past its end).
  const auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(bytes[at] << 8 | bytes[at + 1]); };
  const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
  const std::size_t tables = u16(static_cast<std::size_t>(offset) + 4);
  const std::size_t directory = static_cast<std::size_t>(offset) + 12;
  if (tables == 0 || directory + 16 * tables > size) return "not a font";
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = directory + 16 * i;
    if (static_cast<std::uintmax_t>(u32(record + 8)) + u32(record + 12) > size) return "not a font (cut short)";
  }
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, bytes, offset)) return "not a font";
  return "";
}

}  // namespace engine
