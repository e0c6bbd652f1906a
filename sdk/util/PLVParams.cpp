#include "sdk/util/PLVParams.h"

#include <charconv>
#include <system_error>

#include "sdk/enums/PLVEnums.h"

namespace Palvo {

namespace {

struct TextOf {
  std::string operator()(int value) const { return std::to_string(value); }
  std::string operator()(double value) const {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  }
  std::string operator()(bool value) const { return value ? "True" : "False"; }
  std::string operator()(const std::string& value) const { return value; }
};

}  // namespace

std::string ToText(const PLVParamValue& value) { return std::visit(TextOf{}, value); }

std::map<std::string, PLVParamValue>& PLVParams::OnlineParamDic() {
  // Built on first use and never destroyed: Java threads may still read defaults at exit.
  static auto* table = new std::map<std::string, PLVParamValue>{
      {std::string(EnumName(PLVParamKey::UserGroup)), 0},
  };
  return *table;
}

}  // namespace Palvo
