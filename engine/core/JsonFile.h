#pragma once
// Reads an authored JSON file. A file that cannot be opened or parsed is a DataError naming it.
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

nlohmann::json ReadJsonFile(const std::filesystem::path& path);

}  // namespace engine
