/*
 * Opens a zip archive through libzip, indexes its file entries by name and inflates them whole on
 * request. Open checks the entry names and fills the index before it returns the archive; Read
 * finds an entry there and then inflates it. The index isn't changed after Open, so lookups go
 * without the mutex, which guards the libzip calls in Read.
 */
#include "engine/core/ZipArchive.h"

#include "engine/core/Assets.h"

#include <zip.h>

#include <algorithm>

namespace engine {

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // Copied into a string before zip_error_fini, which may free the text.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// An entry names a file inside the archive: never an absolute path, never a climb out of it.
bool SafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    // Compares whole segments: "a/../b" is refused, while "a..b/c" passes. For the last segment
    // find returns npos, and min turns that into the end of the name.
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::string MiB(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

std::shared_ptr<ZipArchive> ZipArchive::Open(const std::filesystem::path& file) {
  const std::string where = file.string();
  int code = 0;
  // Consistency checks find an archive whose end was cut off or whose entries disagree with
  // its directory before any entry is read.
  zip_t* archive = zip_open(where.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) throw AssetError(where, "not a readable zip archive (" + ZipErrorText(code) + ")");
  std::shared_ptr<ZipArchive> out(new ZipArchive());
  out->path_ = file;
  // Handed over before the names are checked, so a throw below still closes the archive through
  // the destructor.
  out->archive_ = archive;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    const std::string name = raw ? raw : "";
    if (!SafeEntryName(name))
      throw AssetError(where + "!/" + name, "entry name is empty, absolute or climbs out of the archive");
    // A trailing slash marks a folder, which gets no index entry. For a repeated name emplace
    // keeps the first.
    if (name.back() != '/') out->files_.emplace(name, static_cast<unsigned long long>(i));
  }
  return out;
}

ZipArchive::~ZipArchive() {
  // Closes the archive without writing anything back.
  if (archive_) zip_discard(archive_);
}

std::vector<std::string> ZipArchive::FileEntries() const {
  std::vector<std::string> names;
  names.reserve(files_.size());
  for (const auto& [name, index] : files_) names.push_back(name);
  return names;
}

std::string ZipArchive::Location(const std::string& entry) const { return path_.string() + "!/" + entry; }

std::string ZipArchive::Read(const std::string& entry) const {
  const auto found = files_.find(entry);
  if (found == files_.end()) throw AssetError(Location(entry), "no such entry");
  std::lock_guard lock(mutex_);
  const zip_uint64_t index = found->second;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    throw AssetError(Location(entry), "entry has no size");
  // Checked before the buffer is allocated, so an oversized claim costs no memory.
  if (stat.size > kMaxAssetBytes)
    throw AssetError(Location(entry), "entry declares " + std::to_string(stat.size) + " bytes, more than the " +
                                          MiB(kMaxAssetBytes) + " an asset may have");
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) throw AssetError(Location(entry), std::string("cannot open entry (") + zip_strerror(archive_) + ")");
  const std::size_t declared = static_cast<std::size_t>(stat.size);
  std::string bytes(declared, '\0');
  std::size_t got = 0;
  std::string failure;
  // Read one byte past the declared size: data that inflates further is refused, whatever
  // the compressed stream claims.
  char extra = 0;
  while (failure.empty()) {
    // Once the buffer is full, reads go to the spare byte. With 10 bytes declared, the read after
    // the tenth must return 0; a returned byte sets the failure.
    char* into = got < declared ? bytes.data() + got : &extra;
    const zip_uint64_t want = got < declared ? declared - got : 1;
    const zip_int64_t n = zip_fread(file, into, want);
    if (n < 0) {
      failure = std::string("damaged data (") + zip_file_strerror(file) + ")";
    } else if (n == 0) {
      break;
    } else if (got >= declared) {
      failure = "entry inflates beyond the " + std::to_string(declared) + " bytes it declares";
    } else {
      got += static_cast<std::size_t>(n);
    }
  }
  // Failures are collected rather than thrown in the loop, so the entry is closed on each path.
  zip_fclose(file);
  // The stream ended early, for example after 7 of 10 bytes; the rest of the buffer is still
  // zeros.
  if (failure.empty() && got != declared)
    failure = "entry holds " + std::to_string(got) + " of the " + std::to_string(declared) + " bytes it declares";
  if (!failure.empty()) throw AssetError(Location(entry), failure);
  return bytes;
}

}  // namespace engine
