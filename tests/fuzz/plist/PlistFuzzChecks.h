#pragma once
// What every value a reader accepts must satisfy, checked by both fuzz targets: writing it
// and reading it back settles after one round (binary: dates lose their fraction of a
// second on the first write; XML: a null becomes an empty string), and each writer either
// refuses the value cleanly or produces input that its reader takes back unchanged.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "sdk/plist/PLVPlist.h"

namespace Palvo::plist_fuzz {

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "property-list invariant broken: %s\n", what);
  std::abort();
}

inline void CheckBinaryRoundTrip(const PlistValue& value) {
  std::vector<std::uint8_t> first;
  try {
    first = PLVPlist::writeBinary(value);
  } catch (const PlistError& error) {
    if (error.kind() != PlistErrorKind::Argument) Broken("binary writer refused a readable value");
    return;  // null values have no binary form
  }
  try {
    const PlistValue once = PLVPlist::readBinary(first);
    const std::vector<std::uint8_t> second = PLVPlist::writeBinary(once);
    const PlistValue twice = PLVPlist::readBinary(second);
    if (PLVPlist::writeBinary(twice) != second) Broken("binary round trip does not settle");
  } catch (const PlistError&) {
    Broken("binary reader refused the binary writer's output");
  }
}

// The shared layout reads back as the plain one does, and is refused exactly when it is.
inline void CheckSharedLayout(const PlistValue& value) {
  std::vector<std::uint8_t> plain;
  try {
    plain = PLVPlist::writeBinary(value);
  } catch (const PlistError&) {
    try {
      PLVPlist::writeBinary(value, BinaryWriteOptions{.shareValues = true});
    } catch (const PlistError&) {
      return;
    }
    Broken("shared layout written for a value the plain layout refuses");
  }
  try {
    const std::vector<std::uint8_t> shared = PLVPlist::writeBinary(value, BinaryWriteOptions{.shareValues = true});
    if (shared.size() > plain.size()) Broken("shared layout larger than the plain one");
    // Compared as plain files: NaN is equal to itself there.
    if (PLVPlist::writeBinary(PLVPlist::readBinary(shared)) != PLVPlist::writeBinary(PLVPlist::readBinary(plain))) {
      Broken("shared layout reads differently");
    }
  } catch (const PlistError&) {
    Broken("shared layout refused or unreadable");
  }
}

inline void CheckXmlRoundTrip(const PlistValue& value) {
  std::string first;
  try {
    first = PLVPlist::writeXml(value);
  } catch (const PlistError& error) {
    if (error.kind() != PlistErrorKind::Argument) Broken("XML writer refused a readable value");
    return;  // text holding characters that XML cannot carry
  }
  try {
    if (PLVPlist::writeXml(PLVPlist::readPlistSource(first)) != first) {
      Broken("XML round trip changes the document");
    }
  } catch (const PlistError&) {
    Broken("XML reader refused the XML writer's output");
  }
}

}  // namespace Palvo::plist_fuzz
