#pragma once
// A fresh game world for each test, as in a new process: an empty engine, a new game context,
// a new SDK facade with a mock SDK behind it, its own storage folder (preferences and saves),
// the real assets and the silent audio backend. The engine's and the game core's component
// types and loaders are registered (the interface's are not: tests of the interface register
// theirs).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/storage/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/UIComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/ExtendFun.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "sdk/manager/PLVSDKManager.h"
#include "tests/game/core/ProcessState.h"
#include "tests/sdk/facade/MockSDK.h"

namespace coretest {

inline std::filesystem::path MakeTempDir(const char* stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class CoreWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      engine::RegisterUIComponents();
      engine::RegisterAudioComponents();
      engine::RegisterAnimComponents();
      RegisterCoreComponents();
      return true;
    }();
    (void)registered;
    assets_ = engine::Application::dataPath();
    storage_ = MakeTempDir("core-storage");
    testsupport::ResetProcessState(storage_);
    InstallMockSdk();
  }

  void TearDown() override {
    testsupport::ClearProcessState();
    engine::Resources::UnloadAll();  // a test may have pointed the assets elsewhere
    engine::Application::SetDataPath(assets_);
    std::error_code ignored;
    std::filesystem::remove_all(storage_, ignored);
  }

  /// A fresh mock SDK behind the facade (all calls allowed unless a test expects otherwise).
  Palvo::testing::MockSDK& InstallMockSdk() {
    auto mock = std::make_unique<::testing::NiceMock<Palvo::testing::MockSDK>>();
    sdk = mock.get();
    Palvo::PLVSDKManager::Instance().ReplaceSDKInterface(std::move(mock));
    return *sdk;
  }

  /// The process ends and another starts: saved data stays, everything in memory is new.
  void NextRun() {
    testsupport::ResetProcessState(storage_);
    InstallMockSdk();
  }

  static GameSet& game() { return GameSet::instance(); }

  std::filesystem::path assets_;
  std::filesystem::path storage_;
  ::testing::NiceMock<Palvo::testing::MockSDK>* sdk = nullptr;
};

}  // namespace coretest
