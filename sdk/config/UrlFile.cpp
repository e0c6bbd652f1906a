/*
 * Resolves a URL to local bytes by its prefix: a jar form is split into archive and entry, a file
 * form loses its scheme, and text without a scheme is used as a path. Refused forms and failed
 * reads both come back as nullopt, so callers cannot tell the causes apart.
 */
#include "sdk/config/UrlFile.h"

#include "sdk/config/FileText.h"
#include "sdk/config/ZipEntry.h"

#include <filesystem>
#include <system_error>

namespace Palvo {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kJarFileScheme = "jar:file://";
constexpr std::string_view kEntrySeparator = "!/";
constexpr std::string_view kAssetsFolder = "assets/";

// "scheme://..." with a scheme of letters, digits, "+", "-" and "." (starting with a letter).
bool HasOtherScheme(std::string_view url) {
  const std::size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAlpha(url[0])) return false;
  for (char c : url.substr(0, colon))
    if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  return true;
}

std::optional<std::string> FetchJarEntry(std::string_view location) {
  // For /d/base.apk!/assets/a.txt the archive is /d/base.apk and the entry is assets/a.txt.
  const std::size_t separator = location.find(kEntrySeparator);
  if (separator == std::string_view::npos) return std::nullopt;
  const std::string archive(location.substr(0, separator));
  std::string_view entry = location.substr(separator + kEntrySeparator.size());
  if (archive.empty() || entry.empty()) return std::nullopt;

  std::error_code ec;
  if (std::filesystem::is_regular_file(archive, ec)) return ReadZipEntry(archive, std::string(entry));
  if (!std::filesystem::is_directory(archive, ec)) return std::nullopt;
  if (entry.starts_with(kAssetsFolder)) entry.remove_prefix(kAssetsFolder.size());
  // An entry names a file inside the package, so it must not climb out of the folder.
  const std::filesystem::path relative(entry);
  // Joining an absolute path with the / operator would discard the folder, so it is refused before
  // the join.
  if (relative.is_absolute()) return std::nullopt;
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  return ReadRegularFile((std::filesystem::path(archive) / relative).string());
}

}  // namespace

std::optional<std::string> FetchUrlFile(std::string_view url) {
  if (url.starts_with(kJarFileScheme)) return FetchJarEntry(url.substr(kJarFileScheme.size()));
  if (url.starts_with(kFileScheme)) return ReadRegularFile(std::string(url.substr(kFileScheme.size())));
  if (HasOtherScheme(url) || url.starts_with("jar:")) return std::nullopt;
  return ReadRegularFile(std::string(url));
}

}  // namespace Palvo
