#include "sdk/config/PLVLoadConfig.h"

#include "sdk/config/ConfigKeys.h"
#include "sdk/config/PLVLoadPropertiesConfig.h"
#include "sdk/config/StaticStringsKey.h"
#include "sdk/config/Utf8Text.h"
#include "sdk/util/PLVDebugger.h"

#include <array>
#include <string_view>

namespace Palvo {

namespace {

struct KnownKey {
  std::string_view key;
  std::string* field;
  bool secret;
};

// One row per ConfigKeys text; both native-advertisement keys fill the same field.
const std::array<KnownKey, 23>& KnownKeys() {
  using K = ConfigKeys;
  using S = StaticStringsKey;
  static const std::array<KnownKey, 23> rows{{
      {K::KEY_AppName, &S::AppName, false},
      {K::KEY_BunldId, &S::BundleId, false},
      {K::KEY_UMENG_APPKEY, &S::UMENG_APPKEY, true},
      {K::KEY_UMENG_CHANNELID, &S::UMENG_CHANNELID, false},
      {K::KEY_GA_gameKey, &S::GA_gameKey, false},
      {K::KEY_GA_secretKey, &S::GA_secretKey, true},
      {K::KEY_TENJIN_KEY, &S::TENJIN_KEY, true},
      {K::KEY_Admob_AppID, &S::Admob_AppID, false},
      {K::KEY_PALVO_SDK_APPID, &S::PALVO_SDK_APPID, false},
      {K::KEY_PALVO_SDK_APPKEY, &S::PALVO_SDK_APPKEY, true},
      {K::KEY_PALVO_SDK_INTERID, &S::PALVO_SDK_INTERID, false},
      {K::KEY_PALVO_SDK_REWARDID, &S::PALVO_SDK_REWARDID, false},
      {K::KEY_PALVO_SDK_SPLASHID, &S::PALVO_SDK_SPLASHID, false},
      {K::KEY_PALVO_SDK_NATIVEID, &S::PALVO_SDK_NATIVEID, false},
      {K::KEY_PALVO_SDK_RENDERNATIVEID, &S::PALVO_SDK_NATIVEID, false},
      {K::KEY_PALVO_SDK_BANNERID, &S::PALVO_SDK_BANNERID, false},
      {K::KEY_PALVO_SDK_NATIVEBANNERID, &S::PALVO_SDK_NATIVEBANNERID, false},
      {K::KEY_PALVO_SDK_NATIVESPLASHID, &S::PALVO_SDK_NATIVESPLASHID, false},
      {K::KEY_PlayerAge, &S::PlayerAge, false},
      {K::KEY_GameTheme, &S::GameTheme, false},
      {K::KEY_PrivacyURL, &S::PrivacyURL, false},
      {K::KEY_AgreementURL, &S::AgreementURL, false},
      {K::KEY_MoreGameURL, &S::MoreGameURL, false},
  }};
  return rows;
}

// The key texts are ASCII, so ASCII case folding decides every possible match.
bool EqualsIgnoringCase(std::string_view fileKey, std::string_view lowerKey) {
  if (fileKey.size() != lowerKey.size()) return false;
  for (std::size_t i = 0; i < fileKey.size(); ++i) {
    char c = fileKey[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerKey[i]) return false;
  }
  return true;
}

const KnownKey* FindKnownKey(std::string_view fileKey) {
  for (const KnownKey& row : KnownKeys())
    if (EqualsIgnoringCase(fileKey, row.key)) return &row;
  return nullptr;
}

// Debug logs end up in shared device logs, so secrets show only their first four
// characters; a secret that short shows nothing of itself.
std::string MaskedSecret(std::string_view value) {
  if (value.empty()) return {};
  constexpr std::size_t kShown = 4;
  if (Utf8Text::CodePointCount(value) <= kShown) return "…";
  return std::string(Utf8Text::FirstCodePoints(value, kShown)) + "…";
}

}  // namespace

void PLVLoadConfig::LoadSDKConfig() { ParseAndroidConfig(); }

std::vector<PlayerPrefPair> PLVLoadConfig::ParseAndroidConfig() { return ParseAndroidConfig(AppChannel::GW002); }

std::vector<PlayerPrefPair> PLVLoadConfig::ParseAndroidConfig(AppChannel _appChannel) {
  std::vector<PlayerPrefPair> configs = PLVLoadPropertiesConfig::GetPalvoConfig(_appChannel);
  ParseConfigsInner(configs);
  return configs;
}

std::optional<std::vector<PlayerPrefPair>> PLVLoadConfig::ParseiOSConfig() { return ParseiOSConfigInner(); }

std::optional<std::vector<PlayerPrefPair>> PLVLoadConfig::ParseiOSConfigInner() { return std::nullopt; }

std::string PLVLoadConfig::GetConfigByKey(const std::string& _key, AppChannel _appChannel) {
  for (const PlayerPrefPair& pair : ParseAndroidConfig(_appChannel))
    if (pair.Key == _key) return pair.ValueText();
  return {};
}

void PLVLoadConfig::ParseConfigsInner(const std::vector<PlayerPrefPair>& _configs) {
  PLVDebugger::LogDebug("----------- config content begin-----------");
  for (const PlayerPrefPair& pair : _configs) {
    std::string text = pair.ValueText();
    const KnownKey* row = FindKnownKey(pair.Key);
    if (!row) continue;
    const std::string shown = row->secret ? MaskedSecret(text) : text;
    *row->field = std::move(text);
    PLVDebugger::LogDebug(pair.Key + "   -   " + shown);
  }
  PLVDebugger::LogDebug("----------- config content end -----------");
}

}  // namespace Palvo
