#pragma once
// The property-list source of the SDK configuration: a property list whose root is a
// dictionary, from a file in a region folder or from a packaged text resource. Returns the
// dictionary's entries in file order; a top-level double is narrowed to a float, everything
// else (nested containers included) is passed on unchanged. Unlike the properties loader it
// neither fills StaticStringsKey nor writes debug lines.
//
// A missing file is one error line (" Not Exist!") and an empty list. Errors of the
// property-list reader reach the caller as PlistError, and so does a root that is not a
// dictionary (kind Type).
#include <string>
#include <vector>

#include "sdk/config/PlayerPrefPair.h"

namespace Palvo {

class PLVLoadPlistConfig {
 public:
  static inline std::string extraStr = ".plist";

  /// The data path without a trailing separator, taken from engine::Application::dataPath()
  /// at each load, so a data path set later (command line, tests) is the one read.
  static std::string resourcePath();

  /// resourcePath() + "/Configs/" + `region` + "/" + `_configFile` + extraStr.
  static std::vector<PlayerPrefPair> GetPalvoConfig(const std::string& _configFile, const std::string& region);

  /// The entries of the property-list file at `_configPath` (a full path; either encoding).
  static std::vector<PlayerPrefPair> GetAllFromPlist(const std::string& _configPath);

  /// The entries of the packaged text resource `_configPath` (a resource name below the data
  /// path, such as "Configs/CN/plv_config"), when the file `_configPath` + ".xml" exists there.
  static std::vector<PlayerPrefPair> GetAllFromXML(const std::string& _configPath);
};

}  // namespace Palvo
