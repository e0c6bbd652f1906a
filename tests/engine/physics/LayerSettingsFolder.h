#pragma once
// A data folder of a test's own whose settings/layers.json the test writes. It puts back the
// data path it found and drops the layer table it may have loaded when it goes.
#include "engine/core/Application.h"
#include "engine/physics/LayerMask.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class LayerSettingsFolder {
 public:
  explicit LayerSettingsFolder(const std::string& tag)
      : previous_(engine::Application::dataPath()),
        dir_(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_ / "settings");
  }
  ~LayerSettingsFolder() {
    engine::Application::SetDataPath(previous_);
    engine::LayerMask::Unload();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  LayerSettingsFolder(const LayerSettingsFolder&) = delete;
  LayerSettingsFolder& operator=(const LayerSettingsFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  /// Writes `text` as the folder's layers.json and returns its path.
  std::filesystem::path Write(const std::string& text) const {
    const auto file = dir_ / "settings" / "layers.json";
    std::ofstream(file) << text;
    return file;
  }

 private:
  std::filesystem::path previous_, dir_;
};
