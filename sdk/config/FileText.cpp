/*
 * Reads a file's raw bytes without newline translation; the type test precedes the open because
 * opening a FIFO could wait for a writer, and an empty file gives empty text, not nullopt.
 */
#include "sdk/config/FileText.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Palvo {

std::optional<std::string> ReadRegularFile(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace Palvo
