/*
 * Reads a whole asset, turning an empty path or an AssetError into nullopt.
 */
#include "sdk/config/FileText.h"

#include "engine/core/Assets.h"

namespace Palvo {

std::optional<std::string> ReadRegularFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  try {
    return engine::ReadAsset(path);
  } catch (const engine::AssetError&) {
    // Other exception types still reach the caller.
    return std::nullopt;
  }
}

}  // namespace Palvo
