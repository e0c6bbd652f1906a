/*
 * Drives the temporary file through its life: the constructor creates it and sets its permissions,
 * Write appends, and Commit flushes, closes and renames it. fd_ and temporary_ record what is
 * still to be released. System errors up to the rename go through Fail, which discards both before
 * throwing. After a commit or a failure fd_ is -1, so further writes throw.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

namespace engine {

namespace {

// The process's umask, read without changing it (umask() would, for every thread).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The value is octal text after the six characters of the label; strtoul skips the blank
    // between them.
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path destination) : destination_(std::move(destination)) {
  const std::filesystem::path folder = destination_.has_parent_path() ? destination_.parent_path() : ".";
  // The same folder keeps the rename within one filesystem. mkstemp replaces the X's in place, so
  // pattern then holds the real name.
  std::string pattern = (folder / ("." + destination_.filename().string() + ".tmp-XXXXXX")).string();
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) Fail("cannot create a file next to it", errno);
  temporary_ = pattern;
  struct stat existing {};
  // mkstemp creates the file readable by its owner only. With umask 022 a new file gets 0666 &
  // ~022 = 0644.
  const mode_t mode = stat(destination_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());
  if (fchmod(fd_, mode) != 0) Fail("cannot set the file's permissions", errno);
}

AtomicFile::~AtomicFile() {
  if (!committed_) Discard();
}

void AtomicFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

// The error arrives as an argument because close and unlink in Discard may overwrite errno.
void AtomicFile::Fail(const std::string& what, int error) {
  Discard();
  throw AtomicFileError("cannot write '" + destination_.string() + "': " + what + ": " + std::strerror(error));
}

void AtomicFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) throw AtomicFileError("cannot write '" + destination_.string() + "': the file is closed");
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd_, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("write failed", errno);
    }
    // A write may be partial: if 4 of 10 bytes are taken, the loop goes on with the other 6.
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void AtomicFile::Commit() {
  if (fd_ < 0) throw AtomicFileError("cannot write '" + destination_.string() + "': the file is closed");
  // Flushing must precede the rename, or a crash could leave the destination's name on data that
  // never reached the disk.
  if (fsync(fd_) != 0) Fail("cannot flush the file to disk", errno);
  // Giving up fd_ first keeps Discard from closing the same number again after a failed close,
  // when another thread may already have reused it.
  const int fd = std::exchange(fd_, -1);
  if (close(fd) != 0) Fail("cannot close the file", errno);
  if (std::rename(temporary_.c_str(), destination_.c_str()) != 0) Fail("cannot put the file in place", errno);
  committed_ = true;
  temporary_.clear();
  // The rename itself reaches the disk with the folder's entry.
  const std::filesystem::path folder = destination_.has_parent_path() ? destination_.parent_path() : ".";
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // Errors are ignored here: the new file is already in place, so throwing would wrongly suggest
  // an untouched destination.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

void WriteFileAtomically(const std::filesystem::path& destination, std::string_view bytes) {
  AtomicFile file(destination);
  file.Write(bytes);
  file.Commit();
}

}  // namespace engine
