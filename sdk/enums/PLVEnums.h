/*
 * Fixes the numbers and texts by which the game and the SDK layer name placements, results,
 * channels and codes. Each enumeration has an EnumNames table further down, which EnumName,
 * ToString and ParseEnum in EnumText.h search from front to back. A member added to an enumeration
 * also needs its entry in the table, because the compiler accepts a table that leaves one out.
 */
#pragma once
// The enumerations shared by the game and the SDK layer. Values are fixed: the Java side and
// saved data rely on them. Member names are fixed too: they are the texts sent to and read
// from the Java side (see EnumText.h).
#include <cstdint>

#include "sdk/enums/EnumText.h"

namespace Palvo {

/// Interstitial placements.
enum class PLVIVAdPositionName : std::int32_t {
  // New members take the next free number at the end; putting one in between and renumbering would
  // change what a stored or sent value means.
  Game_Autoiv = 0,
  IV_Success = 1,
  IV_Fail = 2,
  IV_Retry = 3,
  IV_NextLevel = 4,
  IV_Back = 5,
};

/// Native-advertisement placements.
enum class PLVNativePositionName : std::int32_t {
  Native_Stage_Success = 0,
  Native_Stage_Fail = 1,
};

/// Rewarded placements.
enum class PLVRVPositionName : std::int32_t {
  RV_GetDoubleCoin = 0,
  RV_GetTips = 1,
  // Differs from RV_GetTips by one underscore, yet is a placement of its own: ParseEnum compares
  // whole names, so "RV_GetTips" gives value 1 and "RV_Get_Tips" gives value 2.
  RV_Get_Tips = 2,
  RV_Get_Skip = 3,
  RV_Get_Revive = 4,
  RV_Get_SpecialLevel = 5,
  RV_GetBox = 6,
  RV_RelifeMonster = 7,
};

/// Online-parameter keys.
enum class PLVParamKey : std::int32_t {
  // PLVSDKManager passes this key on as the text "UserGroup", not as 0.
  UserGroup = 0,
};

/// User segments.
enum class SegmentType : std::int32_t {
  Purchase = 0,
  T0 = 1,
  T1 = 2,
  T2 = 3,
  Other1 = 4,
  Other2 = 5,
  Other3 = 6,
  Other4 = 7,
  Other5 = 8,
  Other6 = 9,
  Other7 = 10,
  Other8 = 11,
  Other9 = 12,
};

/// Game functions switched on or off remotely.
enum class FunctionType : std::int32_t {
  Function_wangz = 0,
  Function_bing = 1,
  Function_IA = 2,
  Function_IP = 3,
  Function_name = 4,
  Function_other1 = 5,
  Function_other2 = 6,
  Function_other3 = 7,
};

/// Interstitial kinds. `iv8` is lower case on purpose: the Java side knows it by that name.
enum class IVADType : std::int32_t {
  IV1 = 0,
  IV2 = 1,
  IV3 = 2,
  IV4 = 3,
  IV5 = 4,
  IV6 = 5,
  IV7 = 6,
  iv8 = 7,
  // Equals the number of kinds before it: 8, for the values 0 to 7. It has a table entry too, so a
  // loop over EnumMembers meets it as well.
  MAX = 8,
};

// `Max` follows the last event and has a table entry like the others, so ToString gives "Max".
enum class TrackingEventType : std::int32_t {
  GuildStart = 0,
  GuildEnd = 1,
  FirstOperateGame = 2,
  Max = 3,
};

/// Codes the Java side reports when an advertisement fails to show.
enum class AdShowFailCodeType : std::int32_t {
  AdShowFailReal = 57,
  AdIsNotReady = 58,
  AdIsReadyCannotShow = 59,
};

/// Banner alignment (the bridge sends 1 or 2 to the Java side instead of these values).
enum class PLVBannerAlign : std::int32_t {
  BannerCenterBottomAlign = 34,
  BannerCenterTopAlign = 10,
};

/// Codes of the common callback.
enum class CommonCallbackCode : std::int32_t {
  FirebaseOnlineParamGet_Succ = 990001,
  FirebaseOnlineParamGet_Failed = 990002,
};

/// How a level ended.
enum class StageResult : std::int32_t {
  // The only result for which PLVSDKManager::LevelEnd raises the stored pass count.
  StageSucc = 0,
  StageFail = 1,
  StageRetry = 2,
  StageBack = 3,
};

/// Distribution channel; the coded names are store identifiers.
enum class AppChannel : std::int32_t {
  None = 0,
  AppStore_GB = 1,
  AppStore_CN = 2,
  // With AppStore_GB, one of the two channels for which PLVSDKManager::IsIAPEnabled returns true.
  GooglePlay = 3,
  DY012 = 4,
  GW002 = 5,
  HY003 = 6,
  OP004 = 7,
  VO005 = 8,
  XM006 = 9,
  HW007 = 10,
  TX008 = 11,
  TP009 = 12,
  MM010 = 13,
  ZX011 = 14,
  KS012 = 15,
  PJ000 = 16,
  // The values 17 to 9999 belong to no member: ToString writes such a value as its number, for
  // example "17", and ParseEnum does not read that text back.
  AndroidRoot = 10000,
};

// ---- member-name tables ----

#define PALVO_MEMBER(Enum, Name) EnumMember<Enum>{Enum::Name, #Name}

// PALVO_MEMBER(E, IV_Fail) becomes EnumMember<E>{E::IV_Fail, "IV_Fail"}, so the text cannot drift
// from the member's spelling and a misspelt member does not compile.
template <>
struct EnumNames<PLVIVAdPositionName> {
  using E = PLVIVAdPositionName;
  // The compiler counts the entries, so no size has to be kept in step. For an omitted member
  // EnumName would return an empty view and ToString the number.
  static constexpr std::array members{
      PALVO_MEMBER(E, Game_Autoiv), PALVO_MEMBER(E, IV_Success),   PALVO_MEMBER(E, IV_Fail),
      PALVO_MEMBER(E, IV_Retry),    PALVO_MEMBER(E, IV_NextLevel), PALVO_MEMBER(E, IV_Back),
  };
};

template <>
struct EnumNames<PLVNativePositionName> {
  using E = PLVNativePositionName;
  static constexpr std::array members{
      PALVO_MEMBER(E, Native_Stage_Success),
      PALVO_MEMBER(E, Native_Stage_Fail),
  };
};

template <>
struct EnumNames<PLVRVPositionName> {
  using E = PLVRVPositionName;
  static constexpr std::array members{
      PALVO_MEMBER(E, RV_GetDoubleCoin), PALVO_MEMBER(E, RV_GetTips),
      PALVO_MEMBER(E, RV_Get_Tips),      PALVO_MEMBER(E, RV_Get_Skip),
      PALVO_MEMBER(E, RV_Get_Revive),    PALVO_MEMBER(E, RV_Get_SpecialLevel),
      PALVO_MEMBER(E, RV_GetBox),        PALVO_MEMBER(E, RV_RelifeMonster),
  };
};

template <>
struct EnumNames<PLVParamKey> {
  using E = PLVParamKey;
  static constexpr std::array members{PALVO_MEMBER(E, UserGroup)};
};

template <>
struct EnumNames<SegmentType> {
  using E = SegmentType;
  static constexpr std::array members{
      PALVO_MEMBER(E, Purchase), PALVO_MEMBER(E, T0),     PALVO_MEMBER(E, T1),
      PALVO_MEMBER(E, T2),       PALVO_MEMBER(E, Other1), PALVO_MEMBER(E, Other2),
      PALVO_MEMBER(E, Other3),   PALVO_MEMBER(E, Other4), PALVO_MEMBER(E, Other5),
      PALVO_MEMBER(E, Other6),   PALVO_MEMBER(E, Other7), PALVO_MEMBER(E, Other8),
      PALVO_MEMBER(E, Other9),
  };
};

template <>
struct EnumNames<FunctionType> {
  using E = FunctionType;
  static constexpr std::array members{
      PALVO_MEMBER(E, Function_wangz),  PALVO_MEMBER(E, Function_bing),
      PALVO_MEMBER(E, Function_IA),     PALVO_MEMBER(E, Function_IP),
      PALVO_MEMBER(E, Function_name),   PALVO_MEMBER(E, Function_other1),
      PALVO_MEMBER(E, Function_other2), PALVO_MEMBER(E, Function_other3),
  };
};

template <>
struct EnumNames<IVADType> {
  using E = IVADType;
  // Case matters in lookups: "iv8" parses to value 7, while "IV8" names no member and gives
  // nullopt.
  static constexpr std::array members{
      PALVO_MEMBER(E, IV1), PALVO_MEMBER(E, IV2), PALVO_MEMBER(E, IV3),
      PALVO_MEMBER(E, IV4), PALVO_MEMBER(E, IV5), PALVO_MEMBER(E, IV6),
      PALVO_MEMBER(E, IV7), PALVO_MEMBER(E, iv8), PALVO_MEMBER(E, MAX),
  };
};

template <>
struct EnumNames<TrackingEventType> {
  using E = TrackingEventType;
  static constexpr std::array members{
      PALVO_MEMBER(E, GuildStart),
      PALVO_MEMBER(E, GuildEnd),
      PALVO_MEMBER(E, FirstOperateGame),
      PALVO_MEMBER(E, Max),
  };
};

template <>
struct EnumNames<AdShowFailCodeType> {
  using E = AdShowFailCodeType;
  static constexpr std::array members{
      PALVO_MEMBER(E, AdShowFailReal),
      PALVO_MEMBER(E, AdIsNotReady),
      PALVO_MEMBER(E, AdIsReadyCannotShow),
  };
};

template <>
struct EnumNames<PLVBannerAlign> {
  using E = PLVBannerAlign;
  // The entries follow the declaration, not the values, so 34 comes before 10.
  static constexpr std::array members{
      PALVO_MEMBER(E, BannerCenterBottomAlign),
      PALVO_MEMBER(E, BannerCenterTopAlign),
  };
};

template <>
struct EnumNames<CommonCallbackCode> {
  using E = CommonCallbackCode;
  static constexpr std::array members{
      PALVO_MEMBER(E, FirebaseOnlineParamGet_Succ),
      PALVO_MEMBER(E, FirebaseOnlineParamGet_Failed),
  };
};

template <>
struct EnumNames<StageResult> {
  using E = StageResult;
  static constexpr std::array members{
      PALVO_MEMBER(E, StageSucc),
      PALVO_MEMBER(E, StageFail),
      PALVO_MEMBER(E, StageRetry),
      PALVO_MEMBER(E, StageBack),
  };
};

template <>
struct EnumNames<AppChannel> {
  using E = AppChannel;
  // Entries are found by comparing, not by index: AndroidRoot stands at index 17 but has the value
  // 10000.
  static constexpr std::array members{
      PALVO_MEMBER(E, None),        PALVO_MEMBER(E, AppStore_GB), PALVO_MEMBER(E, AppStore_CN),
      PALVO_MEMBER(E, GooglePlay),  PALVO_MEMBER(E, DY012),       PALVO_MEMBER(E, GW002),
      PALVO_MEMBER(E, HY003),       PALVO_MEMBER(E, OP004),       PALVO_MEMBER(E, VO005),
      PALVO_MEMBER(E, XM006),       PALVO_MEMBER(E, HW007),       PALVO_MEMBER(E, TX008),
      PALVO_MEMBER(E, TP009),       PALVO_MEMBER(E, MM010),       PALVO_MEMBER(E, ZX011),
      PALVO_MEMBER(E, KS012),       PALVO_MEMBER(E, PJ000),       PALVO_MEMBER(E, AndroidRoot),
  };
};

#undef PALVO_MEMBER

}  // namespace Palvo
