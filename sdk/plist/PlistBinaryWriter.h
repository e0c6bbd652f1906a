#pragma once
// Writer of the binary encoding ("bplist00"). See PLVPlist.h for the encodings it chooses.
#include <cstdint>
#include <vector>

#include "sdk/plist/PlistBinaryWriteOptions.h"
#include "sdk/plist/PlistValue.h"

namespace Palvo::plist_binary {

std::vector<std::uint8_t> Write(const PlistValue& value, const BinaryWriteOptions& options = {});

}  // namespace Palvo::plist_binary
