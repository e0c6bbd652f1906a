#pragma once
// Reads an authored JSON file through the asset reader (engine/core/Assets.h), so a file of
// the packaged archive reads like one of the assets folder. Every fault is a DataError naming
// the file (or "ARCHIVE!/ENTRY") and, where the fault lies inside the document, its JSON path:
//   - the path is not a regular file (a directory, a FIFO, a device): "not a regular file",
//     checked before opening, so a FIFO never blocks the reader
//   - the file cannot be opened or read
//   - the text is not JSON, or holds a number that no field can take (1e400)
//   - arrays and objects nested deeper than kMaxJsonNesting levels
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

/// Nesting of arrays and objects beyond this is refused while parsing.
inline constexpr std::size_t kMaxJsonNesting = 1024;

nlohmann::json ReadJsonFile(const std::filesystem::path& path);

/// Parses `text` as the content of `fileName` (which only names it in errors).
nlohmann::json ParseJsonText(const std::string& text, const std::string& fileName);

}  // namespace engine
