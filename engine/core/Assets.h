#pragma once
// The one way the engine reads authored content. The assets root (Application::dataPath()) is
// either a folder or a zip archive holding the folder's files under "assets/", as an Android
// package does. Every loader (scenes, templates, data assets, sprites, sounds, fonts,
// localisation, settings, configuration) reads its file through ReadAsset:
//
//   std::string bytes = engine::ReadAsset(engine::Application::dataPath() / "config" / "Matter.json");
//
// A path below the root names, for an archive root, the entry "assets/<rest of the path>" of
// that archive ("game.zip/config/Matter.json" is entry "assets/config/Matter.json"); for a
// folder root it is the file itself. Any other path is an ordinary file (tests' fixtures).
//
// Failures are one AssetError naming where: the file's path, or "ARCHIVE!/ENTRY" (the form
// of a jar: URL) for an archive entry. An archive is opened once, on first use, and refused
// whole when it is not a readable zip archive (a truncated one is not) or when any entry's name
// is absolute or climbs out with "..". An entry is refused when it is missing, when it declares
// more than kMaxAssetBytes, when its data inflates beyond the size it declares, or when it does
// not match its checksum. A file is refused when it is not a regular file (a FIFO would block).
//
// Thread safe: loaders on any thread may read at once.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

/// No asset is larger: a declared size beyond it is refused before anything is inflated.
inline constexpr std::size_t kMaxAssetBytes = std::size_t{64} << 20;

class AssetError : public std::runtime_error {
 public:
  AssetError(std::string where, std::string reason)
      : std::runtime_error(where + ": " + reason), where_(std::move(where)), reason_(std::move(reason)) {}
  /// The file's path, the archive's path, or "ARCHIVE!/ENTRY".
  const std::string& where() const { return where_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string where_;
  std::string reason_;
};

/// The bytes of the asset at `path`. Throws AssetError.
std::string ReadAsset(const std::filesystem::path& path);

/// Whether `path` names a readable asset (a regular file, or a file entry of the archive).
/// Throws AssetError only when the root is an archive that cannot be opened.
bool AssetExists(const std::filesystem::path& path);

/// Every asset below the root, as "/"-separated names relative to it, sorted. The same list
/// for a folder and for its packed archive. Throws AssetError as AssetExists.
std::vector<std::string> ListAssets();

/// Opens the root now (an archive is checked whole), so a bad archive is reported at start-up
/// rather than by the first loader. Throws AssetError.
void CheckAssetRoot();

/// Where `path` is read from, for messages: the path, or "ARCHIVE!/ENTRY".
std::string AssetLocation(const std::filesystem::path& path);

}  // namespace engine
