/*
 * Chooses a region folder from the channel, builds the file's path below the data path and hands
 * the parsed entries on as text pairs in table order. Parsing itself is left to the properties
 * reader.
 */
#include "sdk/config/PLVLoadPropertiesConfig.h"

#include "engine/core/Application.h"
#include "sdk/config/PLVProperties.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

std::string PLVLoadPropertiesConfig::resourcePath() { return engine::Application::dataPath().string() + "/"; }

std::vector<PlayerPrefPair> PLVLoadPropertiesConfig::GetPalvoConfig(AppChannel _appChannel) {
  const std::string& region = _appChannel == AppChannel::GooglePlay ? palvoconfigPathGB : palvoconfigPathCN;
  // For a CN channel the default parts join to "Configs/CN/plv_config.properties"; the region
  // strings carry their own slash.
  return GetAllFromProperties(palvoconfigConfigPath + region + palvoConfigFileName + extraStr);
}

std::vector<PlayerPrefPair> PLVLoadPropertiesConfig::GetAllFromProperties(const std::string& _configPath) {
  const std::string fullPath = resourcePath() + _configPath;
  PLVDebugger::LogDebug("GetAllFromProperties path : " + fullPath + " , _configPath : " + _configPath);
  std::optional<PropertyTable> table = PLVProperties::Load(fullPath);
  // A failed read and a file without entries end alike, so callers cannot tell them apart.
  if (!table || table->empty()) {
    PLVDebugger::LogDebug("Config is null, path : " + fullPath);
    return {};
  }
  std::vector<PlayerPrefPair> pairs;
  pairs.reserve(table->size());
  for (auto& [key, value] : *table) pairs.push_back(PlayerPrefPair::Text(std::move(key), std::move(value)));
  return pairs;
}

}  // namespace Palvo
