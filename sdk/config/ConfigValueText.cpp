/*
 * Turns a property-list value into display text by visiting whichever type it holds. Scalars are
 * converted directly or through small helpers, while arrays and dictionaries call the same
 * renderer again for their items. A flag passed down the recursion tells a top-level value from a
 * nested one, which changes how null and text come out.
 */
#include "sdk/config/ConfigValueText.h"

#include "engine/core/text/Base64.h"
#include "engine/core/text/DateText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <type_traits>

namespace Palvo {

namespace {

// Instantiated separately for float and double, because the shortest digits depend on the type:
// widening the float nearest 0.1 to double first would print 0.10000000149011612.
template <typename Real>
std::string ShortestReal(Real value) {
  // The shortest form of a double needs at most 24 characters, so the conversion cannot run out of
  // room and its error code is not consulted.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string DateText(const PlistDate& date) {
  std::string text;
  engine::text::AppendDate(text, date);
  return text;
}

std::string Base64(const PlistData& data) {
  std::string text;
  engine::text::AppendBase64(text, data);
  return text;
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
          // Makes a newly added value type a compile error here instead of letting it be treated
          // as a dictionary.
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
