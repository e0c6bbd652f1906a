// PlayerPrefs is meant for the main thread, but SDK callbacks may reach it from Java
// threads: every call must stay safe under concurrent use.
#include "StorageTestSupport.h"

#include <thread>
#include <vector>

using engine::PlayerPrefs;

namespace {

class PlayerPrefsThreadTest : public storage_test::StorageTest {};

TEST_F(PlayerPrefsThreadTest, ConcurrentWritersLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kKeysPerThread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kKeysPerThread; ++i) {
        PlayerPrefs::SetInt("t" + std::to_string(t) + "_" + std::to_string(i), i);
        if (i % 50 == 0) PlayerPrefs::Save();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  PlayerPrefs::Save();
  PlayerPrefs::ReloadFromDisk();

  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kKeysPerThread; ++i)
      ASSERT_EQ(PlayerPrefs::GetInt("t" + std::to_string(t) + "_" + std::to_string(i), -1), i);
}

}  // namespace
