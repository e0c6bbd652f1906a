#pragma once
// The properties-file source of the SDK configuration: Configs/<region>/plv_config.properties
// below the application's data path. A component type so that it can sit on a scene object;
// all of its work is done through its static members.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/config/PlayerPrefPair.h"
#include "sdk/enums/PLVEnums.h"

namespace Palvo {

class PLVLoadPropertiesConfig : public engine::Behaviour {
 public:
  static inline std::string palvoconfigConfigPath = "Configs/";
  static inline std::string palvoconfigPathCN = "CN/";
  static inline std::string palvoconfigPathGB = "GB/";
  static inline std::string palvoConfigFileName = "plv_config";
  static inline std::string extraStr = ".properties";

  /// The data path followed by "/". Taken from engine::Application::dataPath() at each load,
  /// so a data path set later (command line, tests) is the one read.
  static std::string resourcePath();

  /// The file of the channel's region: GB for GooglePlay, CN for every other channel.
  static std::vector<PlayerPrefPair> GetPalvoConfig(AppChannel _appChannel);

  /// The pairs of the properties file at resourcePath() + `_configPath`, one per key, with
  /// text values; empty when the file is missing, unreadable or holds no entry.
  static std::vector<PlayerPrefPair> GetAllFromProperties(const std::string& _configPath);
};

}  // namespace Palvo
