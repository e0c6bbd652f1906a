/*
 * Supplies the key texts that the loader's key table pairs with the static fields receiving the
 * values. The texts are compile-time constants, so a view of one stays valid for the whole run.
 * They must stay lower-case ASCII, because the matcher folds only the key read from the file: a
 * capital letter here would never match. A new text has no effect until it also gets a row in that
 * table.
 */
#pragma once
// The key texts of the SDK configuration file. Matching against file keys ignores letter case.
#include <string_view>

namespace Palvo {

struct ConfigKeys {
  static constexpr std::string_view KEY_AppName = "app_name";
  static constexpr std::string_view KEY_BunldId = "package_name";
  static constexpr std::string_view KEY_UMENG_APPKEY = "um_app_key";
  static constexpr std::string_view KEY_UMENG_CHANNELID = "channel";
  static constexpr std::string_view KEY_GA_gameKey = "ga_key";
  static constexpr std::string_view KEY_GA_secretKey = "ga_secretkey";
  static constexpr std::string_view KEY_TENJIN_KEY = "tenjin_api_key";
  static constexpr std::string_view KEY_Admob_AppID = "admob_id";
  static constexpr std::string_view KEY_PALVO_SDK_APPID = "ad_appid";
  static constexpr std::string_view KEY_PALVO_SDK_APPKEY = "ad_appkey";
  static constexpr std::string_view KEY_PALVO_SDK_INTERID = "ad_interstital_id";
  static constexpr std::string_view KEY_PALVO_SDK_REWARDID = "ad_reward_id";
  static constexpr std::string_view KEY_PALVO_SDK_SPLASHID = "ad_splash_id";
  // The spelling is matched letter by letter, so this text and "ad_interstital_id" must stay
  // exactly as the configuration files write them; a corrected spelling would leave those entries
  // unrecognised.
  static constexpr std::string_view KEY_PALVO_SDK_NATIVEID = "ad_templete_natvie_id";
  static constexpr std::string_view KEY_PALVO_SDK_RENDERNATIVEID = "ad_render_native_id";
  static constexpr std::string_view KEY_PALVO_SDK_BANNERID = "ad_banner_id";
  static constexpr std::string_view KEY_PALVO_SDK_NATIVEBANNERID = "ad_native_banner_id";
  static constexpr std::string_view KEY_PALVO_SDK_NATIVESPLASHID = "ad_native_splash_id";
  static constexpr std::string_view KEY_PlayerAge = "plx_age";
  static constexpr std::string_view KEY_GameTheme = "plx_theme";
  static constexpr std::string_view KEY_PrivacyURL = "plx_url_privacy";
  static constexpr std::string_view KEY_AgreementURL = "plx_url_agreement";
  static constexpr std::string_view KEY_MoreGameURL = "plx_url_moregame";
};

}  // namespace Palvo
