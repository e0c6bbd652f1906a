/*
 * Loads the pairs of a channel's properties file and copies the recognised ones into the shared
 * static fields. One key table drives both the storing and the decision which values are masked in
 * the debug log. Loading overwrites only fields whose key occurs in the file, so after a missing
 * file or a change of channel the other fields keep their earlier values. The returned list still
 * holds every loaded pair, recognised or not.
 */
#include "sdk/config/PLVLoadConfig.h"

#include "sdk/config/ConfigKeys.h"
#include "sdk/config/PLVLoadPropertiesConfig.h"
#include "sdk/config/StaticStringsKey.h"
#include "engine/core/text/Utf8.h"
#include "sdk/util/PLVDebugger.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Palvo {

namespace {

// Ties a key text to the static string it fills; the row points at that string and does not own
// it.
struct KnownKey {
  std::string_view key;
  std::string* field;
  bool secret;
};

// One row per ConfigKeys text; both native-advertisement keys fill the same field.
const std::array<KnownKey, 23>& KnownKeys() {
  using K = ConfigKeys;
  using S = StaticStringsKey;
  // The array size must equal the number of rows. A spare element would have an empty key and a
  // null field, so a file line such as "=x", whose key is empty, would match it and be stored
  // through a null pointer.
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

// The key texts are ASCII letters, digits and "_". Lower-casing a file key per Unicode turns
// only A-Z, U+0130 (capital I with dot, to "i") and U+212A (Kelvin sign, to "k") into ASCII,
// so those are the only characters that can fold onto a key text.
bool EqualsIgnoringCase(std::string_view fileKey, std::string_view lowerKey) {
  static constexpr std::string_view kCapitalIWithDot = "\xC4\xB0";
  static constexpr std::string_view kKelvinSign = "\xE2\x84\xAA";
  // Counts bytes of the file key, which can advance faster than the key text. For "um_app_key"
  // written with a Kelvin sign, the sign at byte 7 moves this to 10, and the match ends at 12
  // bytes against 10 expected characters.
  std::size_t at = 0;
  for (const char expected : lowerKey) {
    if (at >= fileKey.size()) return false;
    const std::string_view rest = fileKey.substr(at);
    char c = rest[0];
    std::size_t length = 1;
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    } else if (rest.starts_with(kCapitalIWithDot)) {
      c = 'i';
      length = kCapitalIWithDot.size();
    } else if (rest.starts_with(kKelvinSign)) {
      c = 'k';
      length = kKelvinSign.size();
    }
    if (c != expected) return false;
    at += length;
  }
  // Rejects a file key that merely begins with the key text, such as "channel2" for "channel".
  return at == fileKey.size();
}

// The returned row lives in a function-local static table, so the pointer stays valid; null means
// the key is unknown.
const KnownKey* FindKnownKey(std::string_view fileKey) {
  for (const KnownKey& row : KnownKeys())
    if (EqualsIgnoringCase(fileKey, row.key)) return &row;
  return nullptr;
}

}  // namespace

// Debug logs end up in shared device logs, so a secret shows at most a quarter of its
// characters, and never more than four: a short secret shows nothing of itself.
std::string PLVLoadConfig::MaskedSecret(std::string_view value) {
  if (value.empty()) return {};
  constexpr std::size_t kMostShown = 4;
  // Integer division rounds down: 3 characters show none, 10 show 2, and 40 show min(4, 10) = 4.
  // Counting code points keeps a multi-byte character from being cut.
  const std::size_t shown = std::min(kMostShown, engine::text::CodePointCount(value) / 4);
  return std::string(engine::text::FirstCodePoints(value, shown)) + "…";
}

bool PLVLoadConfig::IsSecretKey(std::string_view fileKey) {
  const KnownKey* row = FindKnownKey(fileKey);
  return row && row->secret;
}

bool PLVLoadConfig::IsSecretField(const std::string& field) {
  // Compares addresses, not contents, so the caller must pass the static field itself; a copy of a
  // secret is not recognised.
  for (const KnownKey& row : KnownKeys())
    if (row.secret && row.field == &field) return true;
  return false;
}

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
  // Searches the full list, so keys without a table row can be looked up too. Each call reads the
  // file again and overwrites the static fields on the way.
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
    // The log text has to be made before the value is moved into its field. When several pairs
    // fill one field, as the two native-advertisement keys can, the last in the list wins.
    const std::string shown = row->secret ? MaskedSecret(text) : text;
    *row->field = std::move(text);
    PLVDebugger::LogDebug(pair.Key + "   -   " + shown);
  }
  PLVDebugger::LogDebug("----------- config content end -----------");
}

}  // namespace Palvo
