/*
 * Turns a value tree into JSON text by walking it depth first and appending to one string. Every
 * scalar except null is wrapped in an object that names its kind, so text, dates and data stay
 * apart although all three are JSON strings. Both integer widths share one tag, and so do both
 * real widths. The recursion goes as deep as the tree is nested.
 */
#include "sdk/plist/PlistJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <type_traits>

#include "engine/core/text/Base64.h"
#include "engine/core/text/DateText.h"
#include "sdk/plist/PlistText.h"

namespace Palvo {

namespace {

// Bytes from 0x80 up pass through unchanged, so UTF-8 input stays UTF-8; nothing here checks that
// it is well formed.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Python's float repr: shortest digits, plain for decimal exponents -4 to 15 with at least
// one fraction digit, otherwise "d.ddde+XX".
void AppendJsonReal(std::string& out, double value) {
  // NaN and the infinities have no digits or exponent, so they must leave before the text is taken
  // apart below.
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // The sign goes out first, so negative zero keeps it and ends as "-0.0".
  if (scientific.front() == '-') {
    out += '-';
    scientific.remove_prefix(1);
  }
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  const std::string_view exponentText = scientific.substr(e + 1);
  // std::from_chars does not accept a leading "+", so it is stepped over.
  std::from_chars(exponentText.data() + (exponentText.front() == '+'),
                  exponentText.data() + exponentText.size(), exponent);
  const int count = static_cast<int>(digits.size());
  // The value is d.ddd times ten to the exponent. 0.00125 has digits "125" and exponent -3, giving
  // "0." + "00" + "125"; 100 has "1" and 2, giving "1" + "00" + ".0"; 1234.5 has "12345" and 3, so
  // it splits after four digits.
  if (exponent >= -4 && exponent < 16) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else if (count <= exponent + 1) {
      out += digits;
      out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
      out += ".0";
    } else {
      out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
      out += '.';
      out.append(digits, static_cast<std::size_t>(exponent + 1));
    }
    return;
  }
  out += digits[0];
  if (count > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) out += '0';
  plist_text::AppendInteger(out, magnitude);
}

void AppendJson(std::string& out, const PlistValue& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "{\"bool\": true}" : "{\"bool\": false}";
        } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
          out += "{\"int\": ";
          plist_text::AppendInteger(out, v);
          out += '}';
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
          out += "{\"real\": ";
          // Widening a float is exact, but the digits are then the shortest for the double: 0.1f
          // prints as 0.10000000149011612.
          AppendJsonReal(out, static_cast<double>(v));
          out += '}';
        } else if constexpr (std::is_same_v<T, std::string>) {
          out += "{\"string\": ";
          AppendJsonString(out, v);
          out += '}';
        } else if constexpr (std::is_same_v<T, PlistDate>) {
          out += "{\"date\": \"";
          engine::text::AppendDateMilliseconds(out, v);
          out += "\"}";
        } else if constexpr (std::is_same_v<T, PlistData>) {
          out += "{\"data\": \"";
          engine::text::AppendBase64(out, v);
          out += "\"}";
        } else if constexpr (std::is_same_v<T, PlistArray>) {
          out += '[';
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) out += ", ";
            AppendJson(out, v[i]);
          }
          out += ']';
        } else if constexpr (std::is_same_v<T, PlistDictionary>) {
          out += "{\"dict\": [";
          bool first = true;
          // Pairs in an array keep the entry order, which readers of a JSON object need not
          // preserve.
          for (const auto& entry : v) {
            if (!first) out += ", ";
            first = false;
            out += '[';
            AppendJsonString(out, entry.key);
            out += ", ";
            AppendJson(out, entry.value);
            out += ']';
          }
          out += "]}";
        }
      },
      value.storage());
}

}  // namespace

std::string PlistToCanonicalJson(const PlistValue& value) {
  std::string out;
  AppendJson(out, value);
  return out;
}

}  // namespace Palvo
