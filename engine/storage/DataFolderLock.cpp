/*
 * Makes a folder exclusive to one holder by opening a file in it and taking a non-blocking flock,
 * whose descriptor fd_ keeps only once the lock is won.
 */
#include "engine/storage/DataFolderLock.h"

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file drops the lock
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder) {
  if (fd_ >= 0) return Result::Held;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string file = (folder / "storage.lock").string();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Result::Failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // The close below may overwrite errno, so the reason is copied first.
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Result::TakenByAnother : Result::Failed;
  }
  fd_ = fd;
  return Result::Held;
}

}  // namespace engine
