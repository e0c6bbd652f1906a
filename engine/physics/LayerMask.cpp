#include "engine/physics/LayerMask.h"

#include "engine/core/Application.h"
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

bool IsBuiltInSlot(int layer) { return layer <= 5; }

struct LayerTable {
  std::mutex mutex;
  Names names = BuiltIn();
  bool loaded = false;
};

LayerTable& Table() {
  static LayerTable* table = new LayerTable();
  return *table;
}

// Throws DataError; returns the full table of names.
Names Parse(const std::filesystem::path& file) {
  const nlohmann::json root = ReadJsonFile(file);
  if (!root.is_object() || !root.contains("layers") || !root["layers"].is_object())
    throw DataError(file.string(), "", "expected {\"layers\": {\"<number>\": \"<name>\", ...}}");

  Names names = BuiltIn();
  for (const auto& [key, value] : root["layers"].items()) {
    const std::string path = "/layers/" + key;
    int layer = -1;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
    if (ec != std::errc() || end != key.data() + key.size() || layer < 0 || layer >= LayerMask::kLayerCount)
      throw DataError(file.string(), path, "a layer number must be 0..31");
    if (IsBuiltInSlot(layer)) throw DataError(file.string(), path, "layers 0..5 are built in");
    if (!value.is_string() || value.get<std::string>().empty())
      throw DataError(file.string(), path, "a layer name must be a non-empty text");
    const std::string name = value.get<std::string>();
    for (const std::string& existing : names)
      if (existing == name) throw DataError(file.string(), path, "layer name '" + name + "' is used twice");
    names[static_cast<std::size_t>(layer)] = name;
  }
  return names;
}

bool LoadLocked(LayerTable& table, const std::filesystem::path& file) {
  table.loaded = true;
  try {
    table.names = Parse(file);
    return true;
  } catch (const DataError& e) {
    table.names = BuiltIn();
    Log::Error(std::string("Layers: ") + e.what());
    return false;
  }
}

void EnsureLoaded(LayerTable& table) {
  if (table.loaded) return;
  const std::filesystem::path file = LayerMask::DefaultSettingsPath();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    table.loaded = true;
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

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names)
    if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
  return static_cast<int>(mask);
}

bool LayerMask::LoadSettings(const std::filesystem::path& file) {
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  return LoadLocked(table, file);
}

std::filesystem::path LayerMask::DefaultSettingsPath() { return Application::dataPath() / "settings" / "layers.json"; }

void LayerMask::Unload() {
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.names = BuiltIn();
  table.loaded = false;
}

}  // namespace engine
