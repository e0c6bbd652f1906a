#pragma once
// The one reset of what a process holds in memory, for tests that play many runs in one
// process: the engine's world and clock, the save store and preferences (reopened under
// `storage`), the localisation table, the resource cache, a silent audio backend with no plays,
// the pointer event system, the SDK facade (a fresh one, no SDK behind it) and the game
// context. What is on disk under `storage` stays.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/storage/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameSet.h"
#include "sdk/manager/PLVSDKManager.h"

#include <filesystem>

namespace testsupport {

/// As a new process: everything in memory is new, saves live under `storage`.
inline void ResetProcessState(const std::filesystem::path& storage) {
  engine::Engine::Reset();
  engine::SaveStore::Close();
  engine::Application::SetPersistentDataPath(storage);
  engine::PlayerPrefs::ReloadFromDisk();
  engine::Localization::Reset();
  engine::Resources::UnloadAll();
  engine::AudioSystem::UseSilentBackend().ClearPlays();
  engine::EventSystem::current().Clear();
  Palvo::PLVSDKManager::ResetInstance();
  GameSet::ResetForTests();
}

/// After a test: the world, the save store, the facade and the game context let go of it.
inline void ClearProcessState() {
  engine::Engine::Reset();
  engine::SaveStore::Close();
  Palvo::PLVSDKManager::ResetInstance();
  GameSet::ResetForTests();
  engine::Localization::Reset();
}

}  // namespace testsupport
