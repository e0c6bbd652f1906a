#pragma once
// Named layers. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI"
// are built in; the project names the others in a settings file, read on first use from
// <dataPath>/settings/layers.json:
//
//   { "layers": { "8": "Plane", "9": "Monster" } }
//
// A GameObject's `layer` is the number; ray casts filter on masks of 1 << layer.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  int value = 0;

  /// The layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  /// The name of the layer, or "" when it has none (or is out of range).
  static std::string LayerToName(int layer);
  /// The mask with the bit of every named layer set; unknown names are skipped.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }

  /// Replaces the project's layer names with those in `file`. On any fault (unreadable file,
  /// bad JSON, a number outside 6..31, an empty or repeated name)
  /// writes one error line naming the file, keeps only the built-in names and returns false.
  static bool LoadSettings(const std::filesystem::path& file);
  static std::filesystem::path DefaultSettingsPath();
  /// Forgets the loaded names; the next lookup reads the default file again.
  static void Unload();
};

}  // namespace engine
