#pragma once
// A packaged text resource (a file of the resource store read as text), loaded through
// engine::Resources::Load<TextResource>(name) once RegisterTextResources() has run.
#include <string>

namespace Palvo {

struct TextResource {
  std::string text;
};

/// Registers the TextResource loader for ".xml" and ".txt" files (".xml" preferred). Safe to
/// call any number of times.
void RegisterTextResources();

}  // namespace Palvo
