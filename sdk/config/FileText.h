#pragma once
// Whole-file reads for the configuration loaders, through the engine's asset reader: a path
// below the data path reads the packaged file, from the assets folder or from the archive.
#include <cstddef>
#include <optional>
#include <string>

namespace Palvo {

/// The bytes of the regular file (or packaged entry) at `path` (symbolic links followed), or
/// nullopt when there is none or it cannot be read. Anything else (directory, FIFO, device) is
/// refused, so a misplaced path can never block the caller.
std::optional<std::string> ReadRegularFile(const std::string& path);

}  // namespace Palvo
