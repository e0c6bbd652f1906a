#pragma once
// The SDK identifiers loaded from the configuration file. Every field starts empty, is written
// only by PLVLoadConfig::ParseConfigsInner, keeps the last value written and is never cleared.
// Plain static state without a lock: load from one thread at a time.
#include <array>
#include <string>
#include <string_view>

namespace Palvo {

struct StaticStringsKey {
  static inline std::string AppName;
  static inline std::string BundleId;
  static inline std::string UMENG_APPKEY;
  static inline std::string UMENG_CHANNELID;
  static inline std::string GA_gameKey;
  static inline std::string GA_secretKey;
  static inline std::string TENJIN_KEY;
  static inline std::string Admob_AppID;
  static inline std::string PALVO_SDK_APPID;
  static inline std::string PALVO_SDK_APPKEY;
  static inline std::string PALVO_SDK_INTERID;
  static inline std::string PALVO_SDK_REWARDID;
  static inline std::string PALVO_SDK_SPLASHID;
  static inline std::string PALVO_SDK_NATIVEID;
  static inline std::string PALVO_SDK_BANNERID;
  static inline std::string PALVO_SDK_NATIVEBANNERID;
  static inline std::string PALVO_SDK_NATIVESPLASHID;
  static inline std::string PlayerAge;
  static inline std::string GameTheme;
  static inline std::string PrivacyURL;
  static inline std::string AgreementURL;
  static inline std::string MoreGameURL;

  struct Field {
    std::string_view name;
    std::string* value;
  };
  /// Every field with its name, in declaration order (for dumps and tests).
  static const std::array<Field, 22>& Fields();
};

}  // namespace Palvo
