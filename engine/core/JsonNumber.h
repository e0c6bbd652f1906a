#pragma once
// Numbers of authored JSON read into a C++ field of type T, checked to fit: a value outside
// T's range (1e39 into a float, 3e9 into an int, -1 into an unsigned) is an error, never a
// silently cut or undefined conversion. A fraction read into an integer field is cut toward
// zero, as nlohmann does. Anything but a number (text, a boolean, null, an array) is a type
// error, though the library alone would read true as 1. Errors are nlohmann::json exceptions, so the readers that catch
// those name the file and the JSON path.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace engine {

template <class T>
inline constexpr bool kIsJsonNumberField = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <class T>
  requires kIsJsonNumberField<T>
T JsonNumber(const nlohmann::json& j) {
  // The library itself would read true as 1: only a number is a number here.
  if (!j.is_number())
    throw nlohmann::json::type_error::create(302, std::string("type must be number, but is ") + j.type_name(), &j);
  using Limits = std::numeric_limits<T>;
  auto outOfRange = [&]() -> T {
    throw nlohmann::json::out_of_range::create(
        406, "number " + j.dump() + " does not fit the field (" + std::to_string(Limits::lowest()) + " to " +
                 std::to_string(Limits::max()) + ")",
        &j);
  };
  if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      const auto value = j.get<std::uint64_t>();
      if (value > static_cast<std::uint64_t>(Limits::max())) return outOfRange();
      return static_cast<T>(value);
    }
    if (j.is_number_integer()) {
      const auto value = j.get<std::int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (value < 0 || static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(Limits::max())) return outOfRange();
      } else {
        if (value < static_cast<std::int64_t>(Limits::lowest()) || value > static_cast<std::int64_t>(Limits::max()))
          return outOfRange();
      }
      return static_cast<T>(value);
    }
    const double value = std::trunc(j.get<double>());
    // max() + 1 is a power of two, exact in a double: the test is exact at the edges.
    if (!(value >= static_cast<double>(Limits::lowest()) && value < static_cast<double>(Limits::max()) + 1.0))
      return outOfRange();
    return static_cast<T>(value);
  } else {
    const double value = j.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(Limits::max())) return outOfRange();
    return static_cast<T>(value);
  }
}

/// j.get<T>(), with numbers checked by JsonNumber.
template <class T>
T JsonField(const nlohmann::json& j) {
  if constexpr (kIsJsonNumberField<T>) {
    return JsonNumber<T>(j);
  } else {
    return j.get<T>();
  }
}

}  // namespace engine
