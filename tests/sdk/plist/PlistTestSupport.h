#pragma once
// Helpers for the property-list tests: byte literals, hand-built binary files and error
// expectations.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistJson.h"

namespace Palvo {

// Failures show values as their canonical JSON (cut short when long).
inline void PrintTo(const PlistValue& value, std::ostream* out) {
  const std::string json = PlistToCanonicalJson(value);
  *out << (json.size() > 400 ? json.substr(0, 400) + "..." : json);
}

}  // namespace Palvo

namespace Palvo::plist_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline void PutNumber(Bytes& out, std::uint64_t value, unsigned width) {
  for (unsigned i = width; i > 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * (i - 1))));
}

// A binary property list put together object by object, so that tests can describe files
// that no writer would produce. Objects are laid out in the order they were added.
struct BinaryPlistBuilder {
  std::vector<Bytes> objects;
  unsigned offsetWidth = 0;  // 0: the fewest bytes that hold every position
  unsigned refWidth = 1;
  std::uint64_t top = 0;

  std::size_t Add(Bytes object) {
    objects.push_back(std::move(object));
    return objects.size() - 1;
  }

  Bytes Build() const {
    Bytes file = TextBytes("bplist00");
    std::vector<std::uint64_t> offsets;
    for (const Bytes& object : objects) {
      offsets.push_back(file.size());
      file.insert(file.end(), object.begin(), object.end());
    }
    unsigned width = offsetWidth;
    if (width == 0) {
      width = 1;
      const std::uint64_t last = offsets.empty() ? 0 : offsets.back();
      while (width < 8 && (last >> (8 * width)) != 0) ++width;
    }
    const std::uint64_t table = file.size();
    for (std::uint64_t offset : offsets) PutNumber(file, offset, width);
    file.insert(file.end(), 6, 0);
    file.push_back(static_cast<std::uint8_t>(width));
    file.push_back(static_cast<std::uint8_t>(refWidth));
    PutNumber(file, objects.size(), 8);
    PutNumber(file, top, 8);
    PutNumber(file, table, 8);
    return file;
  }
};

// The object bytes of a binary file: everything between the header and the offset table.
inline Bytes ObjectBytes(const Bytes& file) {
  std::uint64_t table = 0;
  for (std::size_t i = file.size() - 8; i < file.size(); ++i) table = (table << 8) | file[i];
  return Bytes(file.begin() + 8, file.begin() + static_cast<std::ptrdiff_t>(table));
}

// Runs `action` and reports the PlistError it throws; fails the test when it throws none.
inline PlistError CatchPlistError(const std::function<void()>& action) {
  try {
    action();
  } catch (const PlistError& error) {
    return error;
  }
  ADD_FAILURE() << "expected a PlistError";
  return PlistError(PlistErrorKind::Io, "<none thrown>");
}

inline PlistValue ReadBytes(const Bytes& bytes) { return PLVPlist::readPlist(std::span<const std::uint8_t>(bytes)); }

}  // namespace Palvo::plist_test
