#pragma once
// DataFolderLock: one process at a time on a data folder. The storage database replaces whole
// records and counters with the values this process read; a second process on the same folder
// would put its older values back over the first one's (a level won there, counters counted
// there). The game takes this lock before it reads anything and refuses to start without it.
//
// The lock is an advisory flock(2) on "storage.lock" in the folder, held while the object
// lives. The system drops it when the process ends however it ends (a kill included), so a
// crashed copy never blocks the next start. Acquire never waits.
#include <filesystem>

namespace engine {

class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  enum class Result { Held, TakenByAnother, Failed };
  /// Takes the lock of `folder` (created when absent). Failed: the lock file cannot be made
  /// (a read-only folder); the store then fails on its own terms.
  Result Acquire(const std::filesystem::path& folder);

 private:
  int fd_ = -1;
};

}  // namespace engine
