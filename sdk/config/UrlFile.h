#pragma once
// The desktop stand-in for the engine's web-request loader, as far as packaged files go: it
// fetches the text behind the URL forms that name a local file.
//
//   /some/file  or  file:///some/file      the file itself
//   jar:file://ARCHIVE!/ENTRY               entry ENTRY of the zip archive ARCHIVE (an
//                                          application package); when ARCHIVE is a folder
//                                          instead (the desktop data path is the unpacked
//                                          assets folder), the file below it: ENTRY without
//                                          its leading "assets/" component (an entry
//                                          that climbs out with ".." is refused)
//
// URLs are taken as GetFileURL builds them: no percent-decoding, the first "!/" separates
// the archive from the entry. Any other scheme (http:, https:, ...) is not served.
#include <optional>
#include <string>
#include <string_view>

namespace Palvo {

/// The bytes behind `url`, or nullopt when the request fails.
std::optional<std::string> FetchUrlFile(std::string_view url);

}  // namespace Palvo
