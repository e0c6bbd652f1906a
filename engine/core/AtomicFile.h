#pragma once
// A file written whole or not at all. The bytes go to a temporary file in the destination's
// folder (".NAME.tmp-XXXXXX"); Commit() flushes it to disk and renames it over the
// destination, so a reader, a crash or a failed write (full disk, file-size limit) never
// sees a half-written file, and the old file (possibly the input the bytes were made from)
// stays whole until the new one is complete. A file that is never committed is removed.
//
//   engine::AtomicFile out(path);          // throws AtomicFileError when it cannot be created
//   out.Write(bytes);                      // any number of times
//   out.Commit();                          // throws AtomicFileError; the destination is untouched
//
//   engine::WriteFileAtomically(path, bytes);   // the same in one call
//
// A replaced file keeps its permission bits; a new one gets 0666 less the umask, as with
// an ordinary create. Errors name the destination and the system's reason. One object is
// meant for one thread.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class AtomicFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path destination);
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(const void* data, std::size_t size);
  void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
  /// Flushes the bytes to disk and puts the file in place of the destination.
  void Commit();

  const std::filesystem::path& destination() const { return destination_; }

 private:
  [[noreturn]] void Fail(const std::string& what, int error);
  void Discard();

  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

void WriteFileAtomically(const std::filesystem::path& destination, std::string_view bytes);

}  // namespace engine
