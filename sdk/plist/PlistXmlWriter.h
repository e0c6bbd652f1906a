#pragma once
// Writer of the XML encoding. See PLVPlist.h for the exact form of the output.
#include <string>

#include "sdk/plist/PlistValue.h"

namespace Palvo::plist_xml {

std::string Write(const PlistValue& value);

}  // namespace Palvo::plist_xml
