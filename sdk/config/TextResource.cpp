/*
 * Registers, once per process, a loader that reads a resource file whole into a TextResource.
 */
#include "sdk/config/TextResource.h"

#include "engine/core/Resources.h"
#include "sdk/config/FileText.h"

#include <memory>
#include <mutex>
#include <stdexcept>

namespace Palvo {

void RegisterTextResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::Resources::RegisterLoader<TextResource>(
        {".xml", ".txt"}, [](const std::filesystem::path& file) {
          std::optional<std::string> bytes = ReadRegularFile(file.string());
          // A failed read becomes an exception, so no resource is made from a file that could not
          // be read.
          if (!bytes) throw std::runtime_error("cannot read the file");
          return std::make_shared<TextResource>(TextResource{std::move(*bytes)});
        });
  });
}

}  // namespace Palvo
