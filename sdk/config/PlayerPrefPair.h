#pragma once
// One configuration entry as the loaders return it: the key exactly as written, and a shared
// value: always text from a properties file, any property-list value from a property list.
#include <memory>
#include <string>

#include "sdk/plist/PlistValue.h"

namespace Palvo {

struct PlayerPrefPair {
  std::string Key;
  std::shared_ptr<const PlistValue> Value;

  /// A pair whose value is the text `value`.
  static PlayerPrefPair Text(std::string key, std::string value);

  /// The text form of the value (see ConfigValueText); empty for no value.
  std::string ValueText() const;
};

}  // namespace Palvo
