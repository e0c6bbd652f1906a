#pragma once
// Scratch folders and files for the configuration tests, plus a guard that points the data
// path at a scratch folder and restores the SDK's static state afterwards.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "sdk/config/StaticStringsKey.h"
#include "sdk/util/StaticOtherConfig.h"

namespace config_test {

/// A fresh folder below the system's temporary folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    do {
      path_ = base / ("plv-config-test-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  /// Writes `bytes` to `relative` below the folder (creating folders on the way).
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

/// Clears StaticStringsKey and switches debug logging on for the test, and puts back the
/// data path and the debug switch afterwards.
class SdkStateGuard {
 public:
  SdkStateGuard() : dataPath_(engine::Application::dataPath()), debug_(Palvo::StaticOtherConfig::IsDebugLog) {
    ClearStaticStrings();
    Palvo::StaticOtherConfig::IsDebugLog = true;
  }
  ~SdkStateGuard() {
    engine::Application::SetDataPath(dataPath_);
    Palvo::StaticOtherConfig::IsDebugLog = debug_;
    ClearStaticStrings();
  }
  SdkStateGuard(const SdkStateGuard&) = delete;
  SdkStateGuard& operator=(const SdkStateGuard&) = delete;

  static void ClearStaticStrings() {
    for (const auto& field : Palvo::StaticStringsKey::Fields()) field.value->clear();
  }

 private:
  std::filesystem::path dataPath_;
  bool debug_;
};

inline const std::string kCnFile = "Configs/CN/plv_config.properties";
inline const std::string kGbFile = "Configs/GB/plv_config.properties";

}  // namespace config_test
