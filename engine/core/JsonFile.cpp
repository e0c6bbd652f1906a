#include "engine/core/JsonFile.h"

#include "engine/core/DataError.h"

#include <fstream>
#include <string>

namespace engine {

nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path.string(), "", "cannot open file");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(path.string(), "", std::string("not valid JSON: ") + e.what());
  }
}

}  // namespace engine
