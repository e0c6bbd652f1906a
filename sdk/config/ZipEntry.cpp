/*
 * Turns an AssetError from opening the archive or reading the entry into nullopt; other exceptions
 * pass through.
 */
#include "sdk/config/ZipEntry.h"

#include "engine/core/ZipArchive.h"

namespace Palvo {

std::optional<std::string> ReadZipEntry(const std::string& archivePath, const std::string& entryName) {
  try {
    return engine::ZipArchive::Open(archivePath)->Read(entryName);
  } catch (const engine::AssetError&) {
    return std::nullopt;
  }
}

}  // namespace Palvo
