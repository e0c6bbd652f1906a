#include "engine/render/FontFile.h"

#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {
// Far beyond any font the game ships or a system holds; a bigger file is not read whole.
constexpr std::uintmax_t kMaxFontBytes = 64u * 1024u * 1024u;
}  // namespace

std::string FontFileProblem(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "not found";
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size < 12) return "not a font";
  if (size > kMaxFontBytes) return "too large for a font";
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != size) return "could not be read";
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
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
  if (!stbtt_InitFont(&info, bytes.data(), offset)) return "not a font";
  return "";
}

}  // namespace engine
