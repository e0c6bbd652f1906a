/*
 * Loads just the tail of the file, searches it backwards for the zip end record, then follows that
 * record's offset to the central directory and compares the four bytes there. The first match from
 * the end decides the result. Failures come back as short phrases, and no entry is unpacked or
 * checksummed.
 */
#include "engine/java/JarCheck.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kEndRecordSize = 22;        // without its comment
constexpr std::size_t kLongestComment = 0xFFFF;

// Starts at the highest byte, so 34 12 (hex) gives 0x1234. The unsigned cast stops bytes from 0x80
// up from sign-extending into the sum. The caller must keep at + width within the buffer.
std::uint32_t Little(const std::vector<char>& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

bool SignatureAt(const std::vector<char>& bytes, std::size_t at, std::string_view signature) {
  return at + signature.size() <= bytes.size() && std::equal(signature.begin(), signature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::string CheckJarReadable(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return "cannot be opened";
  const std::streamoff size = in.tellg();
  if (size < static_cast<std::streamoff>(kEndRecordSize)) return "too short to be a zip archive";
  // The end record sits in the last 22 bytes plus at most a 64 KiB comment.
  const std::size_t tail = static_cast<std::size_t>(std::min<std::streamoff>(size, kEndRecordSize + kLongestComment));
  std::vector<char> bytes(tail);
  in.seekg(size - static_cast<std::streamoff>(tail));
  if (!in.read(bytes.data(), static_cast<std::streamsize>(tail))) return "cannot be read";
  const std::size_t tailStart = static_cast<std::size_t>(size) - tail;

  // The body first runs with at = tail - 22, the last place a whole record fits, so the field
  // reads below stay in bounds.
  for (std::size_t at = tail - kEndRecordSize + 1; at-- > 0;) {
    if (!SignatureAt(bytes, at, "PK\x05\x06")) continue;
    const std::uint32_t entries = Little(bytes, at + 10, 2);
    const std::uint32_t directorySize = Little(bytes, at + 12, 4);
    const std::uint32_t directoryOffset = Little(bytes, at + 16, 4);
    const std::uint64_t endRecord = tailStart + at;
    // A ZIP64 archive keeps the real numbers elsewhere; its locator precedes the end record.
    if (directoryOffset == 0xFFFFFFFF || entries == 0xFFFF) {
      // Testing at >= 20 first keeps the unsigned subtraction from wrapping.
      return at >= 20 && SignatureAt(bytes, at - 20, "PK\x06\x07") ? "" : "has a damaged ZIP64 end record";
    }
    // Added in 64 bits, since two 32-bit fields could wrap and pass.
    if (std::uint64_t{directoryOffset} + directorySize > endRecord) return "has a central directory beyond its end";
    if (entries == 0) return "holds no entries";
    char signature[4];
    in.clear();
    in.seekg(static_cast<std::streamoff>(directoryOffset));
    if (!in.read(signature, 4) || std::string_view(signature, 4) != std::string_view("PK\x01\x02", 4))
      return "has a damaged central directory";
    return "";
  }
  return "is not a zip archive (no end of central directory)";
}

}  // namespace engine
