#pragma once
// Gives a test its own preferences database in a fresh temporary folder, and a way to start
// "the next run": what was saved is read back from disk, unsaved state is gone.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"

namespace Palvo::testing {

class TempPrefs {
 public:
  TempPrefs() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sdk-prefs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    engine::Application::SetPersistentDataPath(dir_);
    engine::PlayerPrefs::ReloadFromDisk();
  }
  ~TempPrefs() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  /// The process ends normally (pending changes are written) and a new one starts.
  static void NextRun() {
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::ReloadFromDisk();
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace Palvo::testing
