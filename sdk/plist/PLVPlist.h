#pragma once
// Reading and writing property lists in both encodings of the format: XML (document type
// "plist") and binary (magic "bplist00").
//
// Reading recognises the encoding by itself: input that starts with the 8 bytes "bplist00"
// is binary, anything else is XML. Every failure throws PlistError; see PlistError.h.
//
// What the readers produce
//   XML:    dictionaries, arrays, text, 32-bit integers, doubles, booleans, dates (100 ns),
//           data. A "null" element gives null, and a null inside an array or as a dictionary
//           value is left out of its container. A value beyond the 32-bit range is an error.
//   Binary: the same kinds, dates to the millisecond; null (marker 0x00) is kept in arrays
//           and as a dictionary value. 1-, 2- and 4-byte integers are unsigned, 8- and
//           16-byte integers signed; a value outside the 32-bit signed range is an error
//           (never cut to its low bits). Text is read from both the one-byte form (bytes
//           from 0x80 on read as "?") and the UTF-16 form (an unpaired surrogate reads as
//           U+FFFD). The root is the object the trailer names.
//   Input is bounded: nesting deeper than kMaxNesting levels, a reference cycle, offsets,
//   references and counts that the data cannot hold, and shared references that would
//   expand to more values, or more bytes of text and data, than the reader's budgets (the
//   larger of 2^20 values or 64 MiB and twice the file's size) are errors, never deep
//   recursion or large allocations. Only regular files are read by path: a directory, FIFO
//   or device is an Io error before anything is read.
//
// What the writers take
//   XML:    every kind. Null is written as an empty "string" element; 64-bit integers as their
//           decimal text; reals (a float widened first) as the shortest text that reads back
//           as the same double, plain for decimal exponents -4 to 14 ("0.0001", "1E+15",
//           "1E-05", "NaN", "Infinity", "-Infinity"); dates as "YYYY-MM-DDTHH:MM:SS[.f]Z"
//           with the fraction only when it is not zero. Output: the XML declaration, the
//           "plist" document type, a "plist" element with version "1.0"; two spaces of
//           indentation per level, line feeds, empty dict/array/string elements and booleans
//           self-closing ("<dict/>", "<true/>"), no line feed after the last line. A character
//           XML cannot carry, or text that is not UTF-8, is an error.
//   Binary: every kind except null, which is an error raised before any byte is produced.
//           Objects are numbered in file order, each container before its contents; keys are
//           never shared. Integers take the fewest of 1, 2, 4 bytes for 0 to 2^32-1 and 8
//           bytes otherwise (64-bit values included); +0.0 and floats are written as 4-byte
//           reals, other doubles as 8-byte reals; dates as whole seconds (rounded down);
//           ASCII text in the one-byte form, any other text in the UTF-16 form. Reference and
//           offset widths are the fewest bytes that hold every object number and position.
//           BinaryWriteOptions::shareValues writes each distinct scalar once instead (keys
//           included), as plistlib does.
//
// Nothing keeps state between calls: reads and writes on different threads are independent.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/plist/PlistBinaryWriteOptions.h"
#include "sdk/plist/PlistError.h"
#include "sdk/plist/PlistValue.h"

namespace pugi {
class xml_document;
}

namespace Palvo {

enum class plistType : std::int32_t { Auto = 0, Binary = 1, Xml = 2 };

class PLVPlist {
 public:
  PLVPlist() = delete;

  /// Containers nested deeper than this (in reading and in writing) are an error.
  static constexpr int kMaxNesting = 512;

  /// The file at `path`, encoding detected.
  static PlistValue readPlist(const std::filesystem::path& path);
  /// The bytes `data`, encoding detected.
  static PlistValue readPlist(std::span<const std::uint8_t> data);
  /// The same, XML parsed where it stands instead of in a copy: `data` is used up.
  static PlistValue readPlist(std::vector<std::uint8_t>&& data);
  /// A property list held in text (its bytes as they stand; UTF-8 for XML).
  static PlistValue readPlistSource(std::string_view source);
  /// Everything from the stream's current position to its end, in the encoding `type`
  /// (Auto: detected from the first 8 bytes).
  static PlistValue readPlist(std::istream& stream, plistType type);

  /// The bytes of the file at `path`, with readPlist's checks (only a regular file is read).
  static std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);

  /// Binary when the next 8 bytes of the stream are "bplist00", otherwise Xml (also when
  /// fewer than 8 bytes are left). Consumes the bytes it looked at.
  static plistType getPlistType(std::istream& stream);
  static plistType getPlistType(std::span<const std::uint8_t> data);

  /// The value held by a loaded "plist" document: the first child of its document element.
  static PlistValue readXml(const pugi::xml_document& document);
  /// The value of a binary property list.
  static PlistValue readBinary(std::span<const std::uint8_t> data);

  /// The whole XML document as text (UTF-8).
  static std::string writeXml(const PlistValue& value);
  /// Writes the XML document to `path` (UTF-8 without byte-order mark), creating or
  /// replacing the file whole or not at all (engine::AtomicFile): when the value cannot be
  /// encoded or the write fails, the old file is left as it was.
  static void writeXml(const PlistValue& value, const std::filesystem::path& path);
  /// Writes the XML document to `stream` and flushes it.
  static void writeXml(const PlistValue& value, std::ostream& stream);

  /// The XML document of the binary property list `binary`, byte for byte
  /// writeXml(readBinary(binary)), written while it is read: no value tree is built, so
  /// beside the input it takes a buffer of 64 KiB and a few bytes per open container. The
  /// file is created or replaced whole or not at all, like writeXml; every failure is the
  /// one the two steps would raise (the first in file order when there are several), an
  /// output failure being an Io error.
  static void writeXmlFromBinary(std::span<const std::uint8_t> binary, const std::filesystem::path& path);
  static void writeXmlFromBinary(std::span<const std::uint8_t> binary, std::ostream& stream);

  /// The whole binary file; `options` can share equal scalars (BinaryWriteOptions.h).
  static std::vector<std::uint8_t> writeBinary(const PlistValue& value, const BinaryWriteOptions& options = {});
  /// Writes the binary file to `path`, creating or replacing it whole or not at all, like
  /// writeXml.
  static void writeBinary(const PlistValue& value, const std::filesystem::path& path,
                          const BinaryWriteOptions& options = {});
  /// Writes the binary file to `stream` and flushes it.
  static void writeBinary(const PlistValue& value, std::ostream& stream, const BinaryWriteOptions& options = {});
};

}  // namespace Palvo
