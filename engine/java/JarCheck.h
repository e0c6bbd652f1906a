#pragma once
// Whether a class-path entry that is a file can be read as a zip archive (a jar is one): its
// end-of-central-directory record is found and points at a central directory whose first
// entry is where the record says. A corrupt or truncated jar is refused by this check before
// the VM starts, instead of showing up later as a class that cannot be found.
#include <string>

namespace engine {

/// "" when `file` reads as a zip archive; otherwise why not, in a few words.
std::string CheckJarReadable(const std::string& file);

}  // namespace engine
