/*
 * Wraps text in a shared, immutable property-list value and turns a pair's value back into text,
 * null included.
 */
#include "sdk/config/PlayerPrefPair.h"

#include "sdk/config/ConfigValueText.h"

namespace Palvo {

PlayerPrefPair PlayerPrefPair::Text(std::string key, std::string value) {
  return {std::move(key), std::make_shared<const PlistValue>(std::move(value))};
}

std::string PlayerPrefPair::ValueText() const { return Value ? ConfigValueText(*Value) : std::string(); }

}  // namespace Palvo
