/*
 * Keeps one process-wide table of layer names and the collision matrix, filled from a JSON file
 * when a lookup first needs it. Lookups lock the table's mutex and then call EnsureLoaded, which
 * does nothing once a load was attempted, until Unload. Parsing builds a separate Settings value
 * that reaches the table only if the whole file is valid; otherwise the built-in names and an
 * all-collide matrix apply. Each load, failed or not, and each Unload raises the generation, by
 * which PhysicsWorld notices that its copy of the matrix is stale.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <mutex>

namespace engine {

namespace {

using Names = std::array<std::string, LayerMask::kLayerCount>;

Names BuiltIn() {
  Names names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

// Slot 3 is reserved too, though BuiltIn leaves it unnamed. Negative numbers would also pass, so
// Parse checks the range first.
bool IsBuiltInSlot(int layer) { return layer <= 5; }

LayerMask::CollisionMatrix AllCollide() {
  LayerMask::CollisionMatrix matrix;
  // Bit b of row a says whether layers a and b collide.
  matrix.fill(~0u);
  return matrix;
}

struct LayerTable {
  std::mutex mutex;
  Names names = BuiltIn();
  LayerMask::CollisionMatrix matrix = AllCollide();
  unsigned generation = 0;
  bool loaded = false;
};

struct Settings {
  Names names;
  LayerMask::CollisionMatrix matrix;
};

// Never deleted, so the table stays usable while other static objects are destroyed.
LayerTable& Table() {
  static LayerTable* table = new LayerTable();
  return *table;
}

// A layer of an "ignoreCollisions" pair: a number 0..31 or the name of a layer. Throws DataError.
int ParseLayerRef(const nlohmann::json& value, const Names& names, const std::string& file, const std::string& path) {
  if (value.is_number_integer()) {
    // Read wide and checked before narrowing: 4294967296 cast straight to a 32-bit int would
    // become layer 0.
    const auto layer = value.get<long long>();
    if (layer < 0 || layer >= LayerMask::kLayerCount) throw DataError(file, path, "a layer number must be 0..31");
    return static_cast<int>(layer);
  }
  if (value.is_string()) {
    const std::string name = value.get<std::string>();
    // Unnamed slots hold an empty string, so without the empty check "" would resolve to slot 3.
    for (int i = 0; i < LayerMask::kLayerCount; ++i)
      if (!name.empty() && names[static_cast<std::size_t>(i)] == name) return i;
    throw DataError(file, path, "no layer is named '" + name + "'");
  }
  throw DataError(file, path, "a layer is a number 0..31 or a layer name");
}

// Throws DataError.
LayerMask::CollisionMatrix ParseIgnoredPairs(const nlohmann::json& root, const Names& names, const std::string& file) {
  LayerMask::CollisionMatrix matrix = AllCollide();
  if (!root.contains("ignoreCollisions")) return matrix;
  const nlohmann::json& pairs = root["ignoreCollisions"];
  if (!pairs.is_array()) throw DataError(file, "/ignoreCollisions", "expected a list of [layer, layer] pairs");
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::string path = "/ignoreCollisions/" + std::to_string(i);
    if (!pairs[i].is_array() || pairs[i].size() != 2) throw DataError(file, path, "expected a [layer, layer] pair");
    const int a = ParseLayerRef(pairs[i][0], names, file, path + "/0");
    const int b = ParseLayerRef(pairs[i][1], names, file, path + "/1");
    // Both rows change to keep the matrix symmetric: [8, 9] clears bit 9 of row 8 and bit 8 of row
    // 9. A pair like [8, 8] stops a layer from colliding with itself.
    matrix[static_cast<std::size_t>(a)] &= ~(1u << b);
    matrix[static_cast<std::size_t>(b)] &= ~(1u << a);
  }
  return matrix;
}

// Throws DataError; returns the full table of names and the collision matrix.
Settings Parse(const std::filesystem::path& file) {
  const nlohmann::json root = ReadJsonFile(file);
  if (!root.is_object() || !root.contains("layers") || !root["layers"].is_object())
    throw DataError(file.string(), "", "expected {\"layers\": {\"<number>\": \"<name>\", ...}}");

  Names names = BuiltIn();
  for (const auto& [key, value] : root["layers"].items()) {
    const std::string path = "/layers/" + key;
    int layer = -1;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
    // The whole key must be digits: "8x" parses as 8 but stops before the end, so it is refused.
    if (ec != std::errc() || end != key.data() + key.size() || layer < 0 || layer >= LayerMask::kLayerCount)
      throw DataError(file.string(), path, "a layer number must be 0..31");
    if (IsBuiltInSlot(layer)) throw DataError(file.string(), path, "layers 0..5 are built in");
    if (!value.is_string() || value.get<std::string>().empty())
      throw DataError(file.string(), path, "a layer name must be a non-empty text");
    const std::string name = value.get<std::string>();
    // Built-in names are in the table already, so "Water" is refused as well; NameToLayer could
    // never reach the higher of two equal names.
    for (const std::string& existing : names)
      if (existing == name) throw DataError(file.string(), path, "layer name '" + name + "' is used twice");
    names[static_cast<std::size_t>(layer)] = name;
  }
  // Pairs come last because they may refer to names defined anywhere in "layers".
  return {names, ParseIgnoredPairs(root, names, file.string())};
}

// The caller holds table.mutex. `loaded` is set before parsing, so a broken file is reported once
// instead of at every lookup.
bool LoadLocked(LayerTable& table, const std::filesystem::path& file) {
  table.loaded = true;
  ++table.generation;
  try {
    Settings settings = Parse(file);
    table.names = settings.names;
    table.matrix = settings.matrix;
    return true;
  } catch (const DataError& e) {
    table.names = BuiltIn();
    table.matrix = AllCollide();
    Log::Error(std::string("Layers: ") + e.what());
    return false;
  }
}

// Runs under table.mutex, which is not recursive: calling a locking LayerMask function from here
// would deadlock.
void EnsureLoaded(LayerTable& table) {
  if (table.loaded) return;
  const std::filesystem::path file = LayerMask::DefaultSettingsPath();
  std::error_code ec;
  // An entry of the packaged archive, or anything at that path in the folder (a folder there
  // is reported by the load).
  bool present = std::filesystem::exists(file, ec);
  try {
    present = present || AssetExists(file);
  } catch (const AssetError&) {
  }
  if (!present) {
    // Counts as loaded, so the warning is not repeated; the table still holds the built-in values.
    table.loaded = true;
    ++table.generation;
    Log::Warning("Layers: " + file.string() + " not found; only the built-in layers have names");
    return;
  }
  LoadLocked(table, file);
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  EnsureLoaded(table);
  for (int i = 0; i < kLayerCount; ++i)
    if (table.names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  EnsureLoaded(table);
  return table.names[static_cast<std::size_t>(layer)];
}

// Unknown names add no bit. "Water" and "UI" give 1<<4 | 1<<5 = 48; layer 31 makes the result
// negative.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names)
    if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
  return static_cast<int>(mask);
}

LayerMask::CollisionMatrix LayerMask::SettingsCollisionMatrix() {
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  EnsureLoaded(table);
  return table.matrix;
}

// Loads first, so the number returned already counts the initial load.
unsigned LayerMask::SettingsGeneration() {
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  EnsureLoaded(table);
  return table.generation;
}

// Replaces whatever was loaded; a failure falls back to the built-in values, not to the previous
// settings.
bool LayerMask::LoadSettings(const std::filesystem::path& file) {
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  return LoadLocked(table, file);
}

std::filesystem::path LayerMask::DefaultSettingsPath() { return Application::dataPath() / "settings" / "layers.json"; }

// The next lookup reads the default file again, even if LoadSettings had used another one.
void LayerMask::Unload() {
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.names = BuiltIn();
  table.matrix = AllCollide();
  table.loaded = false;
  ++table.generation;
}

}  // namespace engine
