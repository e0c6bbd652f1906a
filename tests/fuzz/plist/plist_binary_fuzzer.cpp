// libFuzzer target: the binary reader on arbitrary bytes, then both writers on what it read.
#include <cstddef>
#include <cstdint>

#include "sdk/plist/PLVPlist.h"
#include "tests/fuzz/plist/PlistFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Palvo::PlistValue value;
  try {
    value = Palvo::PLVPlist::readBinary(std::span<const std::uint8_t>(data, size));
  } catch (const Palvo::PlistError&) {
    return 0;
  }
  Palvo::plist_fuzz::CheckBinaryRoundTrip(value);
  Palvo::plist_fuzz::CheckXmlRoundTrip(value);
  return 0;
}
