#include "sdk/config/ConfigValueText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <type_traits>

namespace Palvo {

namespace {

template <typename Real>
std::string ShortestReal(Real value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string DateText(const PlistDate& date) {
  using namespace std::chrono;
  const auto day = floor<days>(date);
  const year_month_day ymd{day};
  const auto timeOfDay = date - day;
  const hh_mm_ss<PlistDuration> clock{timeOfDay};
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  std::string text = buffer;
  long long fraction = clock.subseconds().count();  // 100 ns ticks, 7 digits
  if (fraction != 0) {
    std::snprintf(buffer, sizeof buffer, ".%07lld", fraction);
    std::string digits = buffer;
    while (digits.back() == '0') digits.pop_back();
    text += digits;
  }
  return text + "Z";
}

std::string Base64(const PlistData& data) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    const unsigned triple = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += kAlphabet[(triple >> 18) & 63];
    out += kAlphabet[(triple >> 12) & 63];
    out += kAlphabet[(triple >> 6) & 63];
    out += kAlphabet[triple & 63];
  }
  if (i < data.size()) {
    const bool two = i + 1 < data.size();
    const unsigned triple = (data[i] << 16) | (two ? data[i + 1] << 8 : 0);
    out += kAlphabet[(triple >> 18) & 63];
    out += kAlphabet[(triple >> 12) & 63];
    out += two ? kAlphabet[(triple >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Quoted(const std::string& text) {
  // Replacement characters for ill-formed UTF-8 rather than an exception: this is display text.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Render(const PlistValue& value, bool nested) {
  return std::visit(
      [nested](const auto& held) -> std::string {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          return nested ? "null" : "";
        } else if constexpr (std::is_same_v<T, bool>) {
          return held ? "True" : "False";
        } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
          return std::to_string(held);
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
          return ShortestReal(held);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return nested ? Quoted(held) : held;
        } else if constexpr (std::is_same_v<T, PlistDate>) {
          return DateText(held);
        } else if constexpr (std::is_same_v<T, PlistData>) {
          return Base64(held);
        } else if constexpr (std::is_same_v<T, PlistArray>) {
          std::string out = "[";
          for (std::size_t i = 0; i < held.size(); ++i) {
            if (i) out += ", ";
            out += Render(held[i], true);
          }
          return out + "]";
        } else {
          static_assert(std::is_same_v<T, PlistDictionary>);
          std::string out = "{";
          bool first = true;
          for (const auto& entry : held) {
            if (!first) out += ", ";
            first = false;
            out += Quoted(entry.key) + ": " + Render(entry.value, true);
          }
          return out + "}";
        }
      },
      value.storage());
}

}  // namespace

std::string ConfigValueText(const PlistValue& value) { return Render(value, false); }

}  // namespace Palvo
