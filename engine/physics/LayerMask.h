#pragma once
// Named layers. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI"
// are built in; the project names the others in a settings file, read on first use from
// <dataPath>/settings/layers.json, which also says which layers never collide:
//
//   { "layers": { "8": "Plane", "9": "Monster" },
//     "ignoreCollisions": [["Monster", "Monster"], ["Plane", 11]] }
//
// Each "ignoreCollisions" entry is a pair of layers, by name or number (0..31); the key is
// optional and every pair of layers collides unless listed. A GameObject's `layer` is the
// number; ray casts filter on masks of 1 << layer and ignore the collision matrix.
#include <array>
#include <cstdint>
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

  /// Rows of the settings file's collision matrix: bit j of row i is set when layers i and j
  /// collide. Physics::IgnoreLayerCollision changes the physics world's copy, not this one.
  using CollisionMatrix = std::array<std::uint32_t, kLayerCount>;
  static CollisionMatrix SettingsCollisionMatrix();
  /// Goes up with every load and unload of the settings, so that a copy of the matrix knows
  /// when to read it again. Reads the default file first if nothing is loaded yet.
  static unsigned SettingsGeneration();

  /// Replaces the project's layer names and collision matrix with those in `file`. On any
  /// fault (unreadable file, bad JSON, a number outside 6..31, an empty or repeated name, an
  /// "ignoreCollisions" entry that is not a pair of known layers) writes one error line
  /// naming the file and the JSON path, keeps only the built-in names and a matrix in which
  /// every pair collides, and returns false.
  static bool LoadSettings(const std::filesystem::path& file);
  static std::filesystem::path DefaultSettingsPath();
  /// Forgets the loaded names; the next lookup reads the default file again.
  static void Unload();
};

}  // namespace engine
