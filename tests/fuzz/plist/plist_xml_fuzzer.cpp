// libFuzzer target: the XML reader on arbitrary bytes, then both writers on what it read.
// The bytes are read twice, in a copy and where they stand (a vector given to the reader),
// and both readings must agree: the same value, or the same error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/plist/PLVPlist.h"
#include "tests/fuzz/plist/PlistFuzzChecks.h"

namespace {

// The value's XML document (or its writer's refusal), or the reader's error.
template <class Reading>
std::string Outcome(Reading reading, Palvo::PlistValue* value) {
  try {
    *value = reading();
  } catch (const Palvo::PlistError& error) {
    return "error " + std::to_string(static_cast<int>(error.kind())) + " " + error.what();
  }
  try {
    return "value " + Palvo::PLVPlist::writeXml(*value);
  } catch (const Palvo::PlistError& error) {
    return "unwritable " + std::string(error.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.starts_with("bplist00")) return 0;  // the binary target covers those
  Palvo::PlistValue value;
  Palvo::PlistValue inPlace;
  const std::string copied = Outcome([&] { return Palvo::PLVPlist::readPlistSource(text); }, &value);
  if (Outcome([&] { return Palvo::PLVPlist::readPlist(std::vector<std::uint8_t>(data, data + size)); }, &inPlace) !=
      copied) {
    Palvo::plist_fuzz::Broken("reading in place differs from reading a copy");
  }
  if (copied.starts_with("error")) return 0;
  Palvo::plist_fuzz::CheckXmlRoundTrip(value);
  Palvo::plist_fuzz::CheckBinaryRoundTrip(value);
  return 0;
}
