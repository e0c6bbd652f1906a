/*
 * Converts property lists between bytes and PlistValue trees, handing the two encodings to the
 * plist_xml and plist_binary functions and keeping detection, file access and stream access here.
 * Input from a path or stream is first gathered whole into one vector, then routed by its first 8
 * bytes unless the caller names the encoding. Writers that start from a PlistValue finish encoding
 * before they touch the destination, so a value that cannot be encoded leaves it alone. The
 * writeXmlFromBinary pair instead passes text on piece by piece while the input is being
 * converted.
 */
#include "sdk/plist/PLVPlist.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>

#include "engine/core/AtomicFile.h"
#include "sdk/plist/PlistBinaryReader.h"
#include "sdk/plist/PlistBinaryToXml.h"
#include "sdk/plist/PlistBinaryWriter.h"
#include "sdk/plist/PlistXmlReader.h"
#include "sdk/plist/PlistXmlWriter.h"

namespace Palvo {

namespace {

// Spelled as single characters so that no terminating NUL is stored: sizeof is exactly 8, the
// length that both getPlistType overloads read and compare.
constexpr char kBinaryMagic[8] = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Everything from the stream's position to its end.
std::vector<std::uint8_t> ReadRest(std::istream& stream) {
  std::vector<std::uint8_t> bytes;
  char buffer[1 << 16];
  // The last read usually comes up short and sets failbit, so gcount decides whether bytes remain
  // to be kept. With 70000 bytes, the first pass takes 65536, the second fails but still delivers
  // 4464, and eof then ends the loop.
  while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + stream.gcount());
    if (stream.eof()) break;
  }
  // Reaching the end also sets failbit, so badbit alone marks a real read error.
  if (stream.bad()) throw PlistError(PlistErrorKind::Io, "cannot read the property-list stream");
  return bytes;
}

PlistValue ReadDetected(std::span<const std::uint8_t> data) {
  if (PLVPlist::getPlistType(data) == plistType::Binary) return plist_binary::Read(data);
  return plist_xml::Read(data);
}

// As ReadDetected, XML parsed in `data` itself.
PlistValue ReadDetectedInPlace(std::vector<std::uint8_t>& data) {
  if (PLVPlist::getPlistType(data) == plistType::Binary) return plist_binary::Read(data);
  return plist_xml::ReadInPlace(data);
}

// Closes a file descriptor when it goes out of scope.
class OpenFile {
 public:
  // Takes ownership of the descriptor, which is why copying is deleted: two owners would close it
  // twice. A failed open may be passed in too, since closing -1 merely returns an error.
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Fills `bytes` from `fd` to its end: the size the file had when it was opened is read
// straight into the vector (with room for one more byte, the NUL the XML reader adds), and
// whatever a growing file has beyond it in pieces.
void ReadToEnd(int fd, std::size_t expected, std::vector<std::uint8_t>& bytes) {
  bytes.reserve(expected + 1);
  bytes.resize(expected);
  std::size_t filled = 0;
  std::uint8_t piece[1 << 16];
  for (;;) {
    // A full vector must switch to the side buffer, because a read of zero bytes would return 0
    // and look like the end of the file. If 100 bytes were expected and the file grew to 150, 100
    // land in place and 50 go through the buffer; filled then equals the size again, so later
    // reads stay on that path.
    const bool inPlace = filled < bytes.size();
    std::uint8_t* const to = inPlace ? bytes.data() + filled : piece;
    const ssize_t got = ::read(fd, to, inPlace ? bytes.size() - filled : sizeof piece);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw PlistError(PlistErrorKind::Io, "cannot read the property-list stream");
    }
    if (got == 0) break;
    if (inPlace) {
      filled += static_cast<std::size_t>(got);
    } else {
      bytes.insert(bytes.end(), piece, piece + got);
      filled = bytes.size();
    }
  }
  // Drops the unfilled tail when the file shrank after its size was taken: 100 expected and 60
  // read leaves 60.
  bytes.resize(filled);
}

// Whole or not at all: a failed write leaves the old file (which may be the input) intact.
void WriteFile(const std::filesystem::path& path, const void* bytes, std::size_t size) {
  try {
    engine::AtomicFile file(path);
    file.Write(bytes, size);
    file.Commit();
  } catch (const engine::AtomicFileError& error) {
    throw PlistError(PlistErrorKind::Io, error.what());
  }
}

void WriteStream(std::ostream& stream, const void* bytes, std::size_t size) {
  stream.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  // Flushing comes before the check because buffered output may fail only when it is pushed out.
  // Stream error state is sticky, so failures of earlier writes are caught here as well.
  stream.flush();
  if (!stream) throw PlistError(PlistErrorKind::Io, "cannot write the property-list stream");
}

}  // namespace

std::vector<std::uint8_t> PLVPlist::readBytes(const std::filesystem::path& path) {
  // With the error code, status does not throw; a missing path passes the check below and is
  // reported by the failed open.
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // Checked before opening: a FIFO would block the open, a device would read without end.
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw PlistError(PlistErrorKind::Io, "'" + path.string() + "' is not a regular file");
  }
  const OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd() < 0) {
    throw PlistError(PlistErrorKind::Io, "cannot open '" + path.string() + "'");
  }
  // The size is taken from the open descriptor, so it belongs to the file being read even if the
  // path was replaced meanwhile. Without a usable size, 0 is passed and everything arrives in
  // pieces.
  struct stat opened {};
  const bool sized = ::fstat(file.fd(), &opened) == 0 && S_ISREG(opened.st_mode);
  std::vector<std::uint8_t> bytes;
  ReadToEnd(file.fd(), sized ? static_cast<std::size_t>(opened.st_size) : 0, bytes);
  return bytes;
}

PlistValue PLVPlist::readPlist(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes = readBytes(path);
  return ReadDetectedInPlace(bytes);
}

PlistValue PLVPlist::readPlist(std::span<const std::uint8_t> data) { return ReadDetected(data); }

PlistValue PLVPlist::readPlist(std::vector<std::uint8_t>&& data) {
  // Moving into a local empties the caller's vector even when parsing throws, and frees the buffer
  // on return.
  std::vector<std::uint8_t> bytes = std::move(data);
  return ReadDetectedInPlace(bytes);
}

PlistValue PLVPlist::readPlistSource(std::string_view source) {
  return ReadDetected(AsBytes(source));
}

PlistValue PLVPlist::readPlist(std::istream& stream, plistType type) {
  std::vector<std::uint8_t> bytes = ReadRest(stream);
  // A named encoding is not checked against the magic; a mismatch is left to the chosen reader.
  // Auto leaves the switch for detection.
  switch (type) {
    case plistType::Binary: return plist_binary::Read(bytes);
    case plistType::Xml: return plist_xml::ReadInPlace(bytes);
    case plistType::Auto: break;
  }
  return ReadDetectedInPlace(bytes);
}

plistType PLVPlist::getPlistType(std::istream& stream) {
  char head[sizeof kBinaryMagic];
  // With fewer than 8 bytes left this sets eofbit and failbit, so a caller that wants to rewind
  // and read the same stream must clear its state first.
  stream.read(head, sizeof head);
  // The count is tested first so that memcmp never looks at bytes of head that were not filled.
  const bool binary = stream.gcount() == sizeof head &&
                      std::memcmp(head, kBinaryMagic, sizeof kBinaryMagic) == 0;
  return binary ? plistType::Binary : plistType::Xml;
}

plistType PLVPlist::getPlistType(std::span<const std::uint8_t> data) {
  const bool binary = data.size() >= sizeof kBinaryMagic &&
                      std::memcmp(data.data(), kBinaryMagic, sizeof kBinaryMagic) == 0;
  return binary ? plistType::Binary : plistType::Xml;
}

PlistValue PLVPlist::readXml(const pugi::xml_document& document) {
  return plist_xml::Read(document);
}

PlistValue PLVPlist::readBinary(std::span<const std::uint8_t> data) {
  return plist_binary::Read(data);
}

std::string PLVPlist::writeXml(const PlistValue& value) { return plist_xml::Write(value); }

void PLVPlist::writeXml(const PlistValue& value, const std::filesystem::path& path) {
  const std::string text = plist_xml::Write(value);
  WriteFile(path, text.data(), text.size());
}

void PLVPlist::writeXml(const PlistValue& value, std::ostream& stream) {
  const std::string text = plist_xml::Write(value);
  WriteStream(stream, text.data(), text.size());
}

void PLVPlist::writeXmlFromBinary(std::span<const std::uint8_t> binary, const std::filesystem::path& path) {
  std::optional<engine::AtomicFile> file;
  try {
    file.emplace(path);
    // A PlistError from the conversion is not caught here: it reaches the caller unchanged and
    // skips Commit, so the old file stays.
    plist_binary::ConvertToXml(binary, [&](std::string_view text) { file->Write(text); });
    file->Commit();
  } catch (const engine::AtomicFileError& error) {
    throw PlistError(PlistErrorKind::Io, error.what());
  }
}

void PLVPlist::writeXmlFromBinary(std::span<const std::uint8_t> binary, std::ostream& stream) {
  // Writes to a stream that has already failed do nothing, so the pieces go unchecked until the
  // end. If the conversion throws, text already sent stays in the stream.
  plist_binary::ConvertToXml(binary, [&](std::string_view text) {
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  });
  // Writes no bytes; called for its flush and its check of the whole output.
  WriteStream(stream, nullptr, 0);
}

std::vector<std::uint8_t> PLVPlist::writeBinary(const PlistValue& value, const BinaryWriteOptions& options) {
  return plist_binary::Write(value, options);
}

void PLVPlist::writeBinary(const PlistValue& value, const std::filesystem::path& path,
                           const BinaryWriteOptions& options) {
  const std::vector<std::uint8_t> bytes = plist_binary::Write(value, options);
  WriteFile(path, bytes.data(), bytes.size());
}

void PLVPlist::writeBinary(const PlistValue& value, std::ostream& stream, const BinaryWriteOptions& options) {
  const std::vector<std::uint8_t> bytes = plist_binary::Write(value, options);
  WriteStream(stream, bytes.data(), bytes.size());
}

}  // namespace Palvo
