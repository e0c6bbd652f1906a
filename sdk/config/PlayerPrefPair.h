#pragma once
// One configuration entry as the loaders return it: the key exactly as written, and a shared
// value.
#include <memory>
#include <string>

namespace Palvo {

struct PlayerPrefPair {
  std::string Key;
  std::shared_ptr<const std::string> Value;

  /// A pair whose value is the text `value`.
  static PlayerPrefPair Text(std::string key, std::string value) {
    return {std::move(key), std::make_shared<const std::string>(std::move(value))};
  }

  /// The text form of the value (empty for no value).
  std::string ValueText() const { return Value ? *Value : std::string(); }
};

}  // namespace Palvo
