#pragma once
// A zip archive opened for reading (an Android package is one), through libzip. The archive is
// checked whole when it is opened: it must be a consistent zip archive (a truncated one is not)
// and no entry's name may be absolute or climb out with "..". Entries are then read whole, each
// bounded by kMaxAssetBytes and by the size it declares, and checked against its checksum.
// Every failure is an AssetError: "ARCHIVE: reason" for the archive, "ARCHIVE!/ENTRY: reason"
// for an entry.
//
// Thread safe: reads are serialised (a libzip archive is not shareable between threads).
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct zip;

namespace engine {

class ZipArchive {
 public:
  /// Opens and checks the archive at `file`. Throws AssetError.
  static std::shared_ptr<ZipArchive> Open(const std::filesystem::path& file);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// Whether a file entry (not a folder) has exactly this "/"-separated name.
  bool Contains(const std::string& entry) const { return files_.count(entry) != 0; }
  /// The names of the file entries, sorted.
  std::vector<std::string> FileEntries() const;
  /// The inflated bytes of the file entry `entry`. Throws AssetError.
  std::string Read(const std::string& entry) const;
  /// "ARCHIVE!/ENTRY".
  std::string Location(const std::string& entry) const;

 private:
  ZipArchive() = default;

  std::filesystem::path path_;
  zip* archive_ = nullptr;
  std::map<std::string, unsigned long long> files_;  // name -> index
  mutable std::mutex mutex_;
};

}  // namespace engine
