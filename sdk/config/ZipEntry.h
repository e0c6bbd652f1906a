#pragma once
// Reading one entry of a zip archive (an application package is one), through the engine's
// archive reader.
#include "engine/core/Assets.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Palvo {

/// Entries larger than this are refused: an archive's declared sizes are not to be trusted,
/// and no configuration text comes near it.
inline constexpr std::size_t kMaxZipEntryBytes = engine::kMaxAssetBytes;

/// The bytes of the file entry `entryName` (exact name, "/" separated) of the zip archive at
/// `archivePath`, or nullopt when the archive cannot be opened, has no such file entry, the
/// entry is larger than kMaxZipEntryBytes, or its data is damaged.
std::optional<std::string> ReadZipEntry(const std::string& archivePath, const std::string& entryName);

}  // namespace Palvo
