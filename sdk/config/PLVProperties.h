#pragma once
// Reader of the SDK's `key=value` configuration files.
//
// The format, exactly: UTF-8 text (a leading byte-order mark is dropped); lines end at line
// feeds; white space is trimmed from both ends of lines, keys and values; blank lines are
// skipped; a line without "=" is a key with empty value; any other line is split at its
// first "=" into key and value (either may be empty; the value keeps any further "=", as
// Base64 values end in "="). There are no comments,
// escapes or continuation lines: "# note" is the key "# note". Keys are case-sensitive and a
// later line replaces the value of an earlier one with the same key.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Palvo {

/// Entries of a properties file, each key once, in the order of its first line.
using PropertyTable = std::vector<std::pair<std::string, std::string>>;

class PLVProperties {
 public:
  /// The entries of the file at `file`, or nullopt when it cannot be read (missing, not a
  /// regular file, no permission).
  static std::optional<PropertyTable> Load(const std::string& file);

  /// The entries of file content `bytes` (ill-formed UTF-8 is replaced by U+FFFD).
  static PropertyTable Parse(std::string_view bytes);
};

}  // namespace Palvo
