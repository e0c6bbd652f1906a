#pragma once
// Reader of the binary encoding ("bplist00"). See PLVPlist.h for what it produces and the
// bounds it keeps.
#include <cstdint>
#include <span>

#include "sdk/plist/PlistValue.h"

namespace Palvo::plist_binary {

PlistValue Read(std::span<const std::uint8_t> data);

}  // namespace Palvo::plist_binary
