#include "engine/core/Assets.h"

#include "engine/core/Application.h"
#include "engine/core/ZipArchive.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// The folder an archive keeps the assets in, as in an Android package.
constexpr std::string_view kArchiveFolder = "assets/";

// The root's archive, opened once per root path (a folder root has none).
std::mutex g_archiveMutex;
fs::path g_archivePath;
std::shared_ptr<ZipArchive> g_archive;

fs::path RootPath() { return Application::dataPath().lexically_normal(); }

// The archive at `root`, or empty when the root is not a file. Throws AssetError when it is a
// file but no readable archive (not remembered: a repaired archive is taken next time).
std::shared_ptr<ZipArchive> ArchiveAt(const fs::path& root) {
  std::lock_guard lock(g_archiveMutex);
  if (g_archive && g_archivePath == root) return g_archive;
  std::error_code ec;
  if (!fs::is_regular_file(root, ec)) return nullptr;
  g_archive = ZipArchive::Open(root);
  g_archivePath = root;
  return g_archive;
}

// The name below the root that `path` gives, or nullopt when it lies outside the root.
std::optional<std::string> BelowRoot(const fs::path& root, const fs::path& path) {
  const fs::path relative = path.lexically_normal().lexically_relative(root);
  if (relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
  return relative.generic_string();
}

// The archive and entry `path` names, or nullopt when it is an ordinary file.
struct ArchiveEntry {
  std::shared_ptr<ZipArchive> archive;
  std::string entry;
};
std::optional<ArchiveEntry> EntryOf(const fs::path& path) {
  const fs::path root = RootPath();
  const std::optional<std::string> name = BelowRoot(root, path);
  if (!name) return std::nullopt;
  std::shared_ptr<ZipArchive> archive = ArchiveAt(root);
  if (!archive) return std::nullopt;
  return ArchiveEntry{std::move(archive), std::string(kArchiveFolder) + *name};
}

std::string ReadFile(const fs::path& path) {
  const std::string where = path.string();
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) throw AssetError(where, "cannot open file");
  // A directory, FIFO or device is refused before opening: opening a FIFO would block.
  if (!fs::is_regular_file(status)) throw AssetError(where, "not a regular file");
  if (fs::file_size(path, ec) > kMaxAssetBytes)
    throw AssetError(where, "file is larger than the " + std::to_string(kMaxAssetBytes >> 20) + " MiB an asset may have");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(where, "cannot open file");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw AssetError(where, "cannot read file");
  return bytes;
}

}  // namespace

std::string ReadAsset(const fs::path& path) {
  if (auto at = EntryOf(path)) return at->archive->Read(at->entry);
  return ReadFile(path);
}

bool AssetExists(const fs::path& path) {
  if (auto at = EntryOf(path)) return at->archive->Contains(at->entry);
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::vector<std::string> ListAssets() {
  const fs::path root = RootPath();
  std::vector<std::string> names;
  if (const auto archive = ArchiveAt(root)) {
    for (const std::string& entry : archive->FileEntries())
      if (entry.starts_with(kArchiveFolder) && entry.size() > kArchiveFolder.size())
        names.push_back(entry.substr(kArchiveFolder.size()));
    return names;  // already sorted
  }
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().lexically_relative(root).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

void CheckAssetRoot() {
  const fs::path root = RootPath();
  std::error_code ec;
  if (!ArchiveAt(root) && !fs::is_directory(root, ec))
    throw AssetError(root.string(), "no assets folder or archive there");
}

std::string AssetLocation(const fs::path& path) {
  try {
    if (auto at = EntryOf(path)) return at->archive->Location(at->entry);
  } catch (const AssetError&) {
  }
  return path.string();
}

}  // namespace engine
