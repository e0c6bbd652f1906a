#pragma once
// Member-name text of the SDK enumerations, both ways. Positions, parameter keys and function
// types travel to the Java side as their member names, and the channel comes back from Java
// as a member name, so every enumeration of the SDK layer carries a table of its names.
//
//   EnumName(PLVRVPositionName::RV_GetBox)        -> "RV_GetBox"   (empty for unnamed values)
//   ToString(PLVRVPositionName::RV_GetBox)        -> "RV_GetBox"   (decimal for unnamed values)
//   ParseEnum<AppChannel>("GooglePlay")           -> AppChannel::GooglePlay
//   ParseEnum<AppChannel>("googleplay" / "3" / "") -> std::nullopt
//
// Parsing matches whole member names, case-sensitively; numbers and surrounding blanks are
// not accepted, so a text that names no member never turns into some value by accident.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Palvo {

/// One named member of an enumeration.
template <typename E>
struct EnumMember {
  E value;
  std::string_view name;
};

/// Specialised beside each enumeration: `static constexpr std::array<EnumMember<E>, N> members`.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::members; };

/// The member name of `value`, or an empty view when no member has that value.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  for (const auto& member : EnumNames<E>::members)
    if (member.value == value) return member.name;
  return {};
}

/// The member name of `value`; a value without a member is written as its decimal number.
template <NamedEnum E>
std::string ToString(E value) {
  const std::string_view name = EnumName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

/// The member whose name is exactly `text` (case-sensitive), or nullopt.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view text) {
  for (const auto& member : EnumNames<E>::members)
    if (member.name == text) return member.value;
  return std::nullopt;
}

/// Every member, in declaration order (for tables in tests and tools).
template <NamedEnum E>
constexpr const auto& EnumMembers() {
  return EnumNames<E>::members;
}

}  // namespace Palvo
