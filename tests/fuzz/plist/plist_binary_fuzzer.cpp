// libFuzzer target: the binary reader on arbitrary bytes, then both writers on what it read;
// the streaming conversion to XML succeeds exactly when reading and writing XML do, with the
// same document.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "sdk/plist/PLVPlist.h"
#include "tests/fuzz/plist/PlistFuzzChecks.h"

namespace {

std::optional<std::string> Streamed(std::span<const std::uint8_t> data) {
  std::ostringstream out;
  try {
    Palvo::PLVPlist::writeXmlFromBinary(data, out);
  } catch (const Palvo::PlistError&) {
    return std::nullopt;
  }
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<std::string> streamed = Streamed(bytes);
  Palvo::PlistValue value;
  try {
    value = Palvo::PLVPlist::readBinary(bytes);
  } catch (const Palvo::PlistError&) {
    if (streamed) Palvo::plist_fuzz::Broken("streamed XML from a file the reader refuses");
    return 0;
  }
  std::optional<std::string> twoSteps;
  try {
    twoSteps = Palvo::PLVPlist::writeXml(value);
  } catch (const Palvo::PlistError&) {
  }
  if (streamed != twoSteps) Palvo::plist_fuzz::Broken("streamed XML differs from writeXml(readBinary)");
  Palvo::plist_fuzz::CheckBinaryRoundTrip(value);
  Palvo::plist_fuzz::CheckSharedLayout(value);
  Palvo::plist_fuzz::CheckXmlRoundTrip(value);
  return 0;
}
