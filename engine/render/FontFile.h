#pragma once
// Whether a file is a font the text paths can use. The overlay hands font files to Dear ImGui,
// which stops the process on one it cannot read, so every font file is checked here first with
// the same reader ImGui uses (stb_truetype: a TrueType or OpenType file, or the first font of a
// collection). The file is read through the asset reader, so it may be an entry of the packaged
// archive. Internal to engine/render.
#include <filesystem>
#include <string>

namespace engine {

/// "" when `file` holds a readable font, else why not ("not found", "not a font").
std::string FontFileProblem(const std::filesystem::path& file);

}  // namespace engine
