#pragma once
// URLs of files packaged with the application, and fetching their text.
#include <string>

namespace Palvo {

class PLVFileTools {
 public:
  /// "jar:file://" + the data path + "!/assets/" + `fileName`.
  static std::string GetFileURL(const std::string& fileName);

  /// Writes a reminder error line naming the URL (on every call), then fetches the text of
  /// GetFileURL(fileName), blocking the caller until it is there. Returns empty text when the
  /// request fails.
  static std::string KinroWebRequestFile(const std::string& fileName);
};

}  // namespace Palvo
