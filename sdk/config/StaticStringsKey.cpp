/*
 * Builds a table that pairs the name of each static string with its address, so callers can loop
 * over the fields and read or write the live strings through the pointers.
 */
#include "sdk/config/StaticStringsKey.h"

namespace Palvo {

const std::array<StaticStringsKey::Field, 22>& StaticStringsKey::Fields() {
// Name and address come from one token and cannot drift apart. A new field needs a row here and a
// larger count in the header and here; a raised count without its row leaves an entry with a null
// pointer.
#define PALVO_FIELD(name) Field{#name, &StaticStringsKey::name}
  static const std::array<Field, 22> fields{
      PALVO_FIELD(AppName),           PALVO_FIELD(BundleId),
      PALVO_FIELD(UMENG_APPKEY),      PALVO_FIELD(UMENG_CHANNELID),
      PALVO_FIELD(GA_gameKey),        PALVO_FIELD(GA_secretKey),
      PALVO_FIELD(TENJIN_KEY),        PALVO_FIELD(Admob_AppID),
      PALVO_FIELD(PALVO_SDK_APPID),   PALVO_FIELD(PALVO_SDK_APPKEY),
      PALVO_FIELD(PALVO_SDK_INTERID), PALVO_FIELD(PALVO_SDK_REWARDID),
      PALVO_FIELD(PALVO_SDK_SPLASHID), PALVO_FIELD(PALVO_SDK_NATIVEID),
      PALVO_FIELD(PALVO_SDK_BANNERID), PALVO_FIELD(PALVO_SDK_NATIVEBANNERID),
      PALVO_FIELD(PALVO_SDK_NATIVESPLASHID), PALVO_FIELD(PlayerAge),
      PALVO_FIELD(GameTheme),         PALVO_FIELD(PrivacyURL),
      PALVO_FIELD(AgreementURL),      PALVO_FIELD(MoreGameURL),
  };
#undef PALVO_FIELD
  return fields;
}

}  // namespace Palvo
