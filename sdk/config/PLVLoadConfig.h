#pragma once
// Loading the SDK configuration file and copying its known entries into StaticStringsKey.
// Nothing calls this at start-up: it is an entry point for the game.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/config/PlayerPrefPair.h"
#include "sdk/enums/PLVEnums.h"

namespace Palvo {

class PLVLoadConfig {
 public:
  static inline std::string palvoconfigFile = "plv_config";
  static inline std::string palvoconfigPathCN = "CN";
  static inline std::string palvoconfigPathGB = "GB";

  /// ParseAndroidConfig() with its list dropped.
  static void LoadSDKConfig();
  /// Loads with the fixed channel GW002 (so always the CN file), fills StaticStringsKey.
  static std::vector<PlayerPrefPair> ParseAndroidConfig();
  /// Loads the file of `_appChannel`'s region, fills StaticStringsKey, returns the pairs.
  static std::vector<PlayerPrefPair> ParseAndroidConfig(AppChannel _appChannel);
  /// No configuration source exists for iOS: nothing is read or stored; always nullopt.
  static std::optional<std::vector<PlayerPrefPair>> ParseiOSConfig();
  static std::optional<std::vector<PlayerPrefPair>> ParseiOSConfigInner();

  /// Reloads the channel's file (refilling StaticStringsKey) and returns the text of the
  /// first pair whose key equals `_key` exactly (case-sensitive); empty text when none does.
  static std::string GetConfigByKey(const std::string& _key, AppChannel _appChannel);

  /// Stores the value of every pair whose key matches a ConfigKeys text, ignoring letter
  /// case, in its StaticStringsKey field, and writes one debug line per stored pair. The line
  /// shows secrets (ga_secretkey, tenjin_api_key, ad_appkey, um_app_key) masked.
  static void ParseConfigsInner(const std::vector<PlayerPrefPair>& _configs);

  /// Whether a file key names one of the secrets above (letter case ignored, as in loading).
  static bool IsSecretKey(std::string_view fileKey);
  /// Whether `field` is the StaticStringsKey field of a secret.
  static bool IsSecretField(const std::string& field);
  /// A secret as the debug lines show it: at most a quarter of its characters and never more
  /// than four, then "…" ("" for an empty secret).
  static std::string MaskedSecret(std::string_view value);
};

}  // namespace Palvo
