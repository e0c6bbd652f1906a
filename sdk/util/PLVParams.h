#pragma once
// Default values of the online parameters: what a getter answers when the Java side has no
// online value for a key. The native layer copies this table once, at initialisation.
#include <map>
#include <string>
#include <variant>

namespace Palvo {

/// A parameter default: an integer, a fraction, a truth value or a text.
using PLVParamValue = std::variant<int, double, bool, std::string>;

/// The plain text of a value as it is sent to the Java side: integers in decimal, fractions
/// in their shortest exact form ("0.5"), truth values as "True"/"False", texts unchanged.
std::string ToText(const PLVParamValue& value);

struct PLVParams {
  /// Parameter name -> default value. Shipped with one entry: "UserGroup" -> 0.
  static std::map<std::string, PLVParamValue>& OnlineParamDic();
};

}  // namespace Palvo
