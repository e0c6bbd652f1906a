#pragma once
// Writer of the binary encoding ("bplist00"). See PLVPlist.h for the encodings it chooses.
#include <cstdint>
#include <vector>

#include "sdk/plist/PlistValue.h"

namespace Palvo::plist_binary {

std::vector<std::uint8_t> Write(const PlistValue& value);

}  // namespace Palvo::plist_binary
