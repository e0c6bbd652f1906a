/*
 * Parses "key=value" lines into an ordered table with one row per key. A temporary map from key to
 * row position makes repeated keys replace the earlier value without searching the table. There is
 * no comment syntax: a line such as "# note" becomes a key with empty text.
 */
#include "sdk/config/PLVProperties.h"

#include "sdk/config/FileText.h"
#include "engine/core/text/Utf8.h"
#include "sdk/config/Utf8Text.h"

#include <unordered_map>

namespace Palvo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Adds or replaces `key`; a replaced key keeps the place of its first line.
void Store(PropertyTable& table, std::unordered_map<std::string, std::size_t>& index, std::string_view key,
           std::string_view value) {
  // The table size before the append is the new row's position. Lines a=1, b=2, a=3 therefore give
  // (a, 3), (b, 2).
  auto [it, inserted] = index.try_emplace(std::string(key), table.size());
  if (inserted) {
    table.emplace_back(std::string(key), std::string(value));
  } else {
    table[it->second].second = std::string(value);
  }
}

}  // namespace

std::optional<PropertyTable> PLVProperties::Load(const std::string& file) {
  std::optional<std::string> bytes = ReadRegularFile(file);
  if (!bytes) return std::nullopt;
  return Parse(*bytes);
}

PropertyTable PLVProperties::Parse(std::string_view bytes) {
  std::string text = engine::text::ToWellFormedUtf8(bytes, engine::text::BadUtf8::ReplaceEachSubpart);
  std::string_view rest = text;
  // Left in place, the mark could become part of the first key, which would then match nothing.
  if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());

  PropertyTable table;
  std::unordered_map<std::string, std::size_t> index;
  while (true) {
    const std::size_t lineFeed = rest.find('\n');
    const std::string_view line = rest.substr(0, lineFeed);
    if (!Utf8Text::Trim(line).empty()) {
      // The key ends at the first "="; the rest, further "=" included (Base64 values end in
      // "="), is the value.
      const std::size_t firstEquals = line.find('=');
      if (firstEquals == std::string_view::npos) {
        Store(table, index, Utf8Text::Trim(line), {});
      } else {
        Store(table, index, Utf8Text::Trim(line.substr(0, firstEquals)),
              Utf8Text::Trim(line.substr(firstEquals + 1)));
      }
    }
    // Tested after the line is handled, so a last line without a line feed still counts.
    if (lineFeed == std::string_view::npos) break;
    rest.remove_prefix(lineFeed + 1);
  }
  return table;
}

}  // namespace Palvo
