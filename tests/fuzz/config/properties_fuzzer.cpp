// Fuzzes the properties reader. Beyond not crashing, every table it returns must obey the
// format: well-formed UTF-8, keys unique, keys and values trimmed and free of line feeds,
// keys free of "=" (a value may hold "=": the line is split at its first one); and writing the table back out as key=value lines must read back to the same table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "sdk/config/PLVProperties.h"
#include "engine/core/text/Utf8.h"
#include "sdk/config/Utf8Text.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "properties invariant broken: %s\n", what);
  std::abort();
}

void CheckText(std::string_view text) {
  Require(engine::text::IsWellFormedUtf8(text), "text is well-formed UTF-8");
  Require(Palvo::Utf8Text::Trim(text) == text, "text is trimmed");
  Require(text.find('\n') == std::string_view::npos, "text holds no line feed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Palvo::PropertyTable table = Palvo::PLVProperties::Parse(input);

  std::set<std::string_view> keys;
  // A leading byte-order mark is dropped on reading, so one is written to keep a key that
  // itself starts with U+FEFF intact.
  std::string written = "\xEF\xBB\xBF";
  for (const auto& [key, value] : table) {
    CheckText(key);
    Require(key.find('=') == std::string_view::npos, "a key holds no '='");
    CheckText(value);
    Require(keys.insert(key).second, "keys are unique");
    written += key + "=" + value + "\n";
  }
  Require(Palvo::PLVProperties::Parse(written) == table, "written table reads back the same");
  return 0;
}
