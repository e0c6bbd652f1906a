// libFuzzer target: the XML reader on arbitrary bytes, then both writers on what it read.
#include <cstddef>
#include <cstdint>

#include "sdk/plist/PLVPlist.h"
#include "tests/fuzz/plist/PlistFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Palvo::PlistValue value;
  try {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.starts_with("bplist00")) return 0;  // the binary target covers those
    value = Palvo::PLVPlist::readPlistSource(text);
  } catch (const Palvo::PlistError&) {
    return 0;
  }
  Palvo::plist_fuzz::CheckXmlRoundTrip(value);
  Palvo::plist_fuzz::CheckBinaryRoundTrip(value);
  return 0;
}
