/*
 * Puts a gmock method behind each of these SDK operations, so the facade can be tested without a
 * bridge or a device. The facade calls through the IPLVSDK interface, gmock compares each call
 * with the expectations set on the object, and the matching action, or gmock's default, supplies
 * the result. Expectations must be set before the calls they describe and are verified when the
 * mock is destroyed. Because every method is marked override, a signature that no longer matches
 * the interface fails to compile.
 */
#pragma once
// A gmock SDK implementation to put behind the facade.
#include <gmock/gmock.h>

#include "sdk/native/IPLVSDK.h"

namespace Palvo::testing {

class MockSDK : public IPLVSDK {
 public:
  // Callbacks passed to the mock are not run by default. A test that needs the answer adds an
  // action such as InvokeArgument<0>().
  MOCK_METHOD(void, InitSDK, (PLVAction), (override));
  MOCK_METHOD(void, SetGameFocusListener, (PLVBoolAction), (override));
  MOCK_METHOD(void, SetRewardClickListener, (PLVAction), (override));
  // With no action set, gmock returns the AppChannel whose value is 0, so a test that depends on
  // the channel must give one.
  MOCK_METHOD(AppChannel, GetChannel, (), (override));
  MOCK_METHOD(void, PurchasedRemoveAds, (), (override));
  MOCK_METHOD(void, RemoveNativeAd, (), (override));
  MOCK_METHOD(bool, IsReadyNativeAd, (), (override));
  MOCK_METHOD(void, ShowNativeAd,
              (const engine::RectTransform*, const engine::Camera*, const std::string&),
              (override));
  MOCK_METHOD(void, ShowBanner, (PLVBannerAlign), (override));
  MOCK_METHOD(void, HideBanner, (), (override));
  MOCK_METHOD(void, ShowInterstitialAd, (PLVIVAdPositionName, PLVAction, IVADType), (override));
  MOCK_METHOD(void, ShowRewardAd, (PLVRVPositionName, PLVBoolAction, PLVAction), (override));
  MOCK_METHOD(void, SetShowSDKToast, (bool), (override));
  MOCK_METHOD(bool, IsReadyRewardAd, (), (override));
  MOCK_METHOD(bool, IsReadyInterstitialAd, (), (override));
  MOCK_METHOD(void, LogEvent, (const std::string&), (override));
  // The LogEvent overloads differ in argument count (1, 3, 5 and 2), so plain wildcards are enough
  // to pick one.
  MOCK_METHOD(void, LogEvent, (const std::string&, const std::string&, const std::string&),
              (override));
  MOCK_METHOD(void, LogEvent,
              (const std::string&, const std::string&, const std::string&, const std::string&,
               const std::string&),
              (override));
  MOCK_METHOD(void, LogEvent, (const std::string&, const StringMap&), (override));
  // Both LevelStart forms take one argument, so a bare wildcard is ambiguous; use a typed matcher
  // such as An<int>().
  MOCK_METHOD(void, LevelStart, (int), (override));
  MOCK_METHOD(void, LevelStart, (const std::string&), (override));
  // Unset, this returns false, while NativeLayerTest expects true from PLVSDKNative for both
  // forms.
  MOCK_METHOD(bool, LevelEnd, (int, StageResult), (override));
  MOCK_METHOD(bool, LevelEnd, (const std::string&, StageResult), (override));
  MOCK_METHOD(void, LogRewardAdBtnShow, (const std::string&), (override));
  // The three config getters default to an empty string, 0 and false, whatever the key.
  MOCK_METHOD(std::string, GetConfigStr, (const std::string&), (override));
  MOCK_METHOD(int, GetConfigInt, (const std::string&), (override));
  MOCK_METHOD(bool, GetConfigBool, (const std::string&), (override));
  MOCK_METHOD(void, Review, (), (override));
  MOCK_METHOD(void, OpenPrivacyURL, (), (override));
  MOCK_METHOD(void, OpenUserTermURL, (), (override));
  MOCK_METHOD(void, OpenMoreGame, (), (override));
  MOCK_METHOD(void, OpenUrlByBrowser, (const std::string&), (override));
  MOCK_METHOD(void, OpenPolicyPop, (), (override));
  MOCK_METHOD(void, Toast, (const std::string&), (override));
  MOCK_METHOD(void, Shake, (int, float), (override));
  // Two overloads with one callback each: an expectation needs a matcher typed with the exact
  // callback alias.
  MOCK_METHOD(void, SetUserSourceListener, (PLVUserSourceAction), (override));
  MOCK_METHOD(void, SetUserSourceListener, (PLVUserSourceCampaignAction), (override));
  MOCK_METHOD(void, SetFunctionSwitchListener,
              (const std::vector<FunctionType>&, PLVFunctionSwitchAction), (override));
  MOCK_METHOD(void, SetPLVCommonCallback, (PLVCommonCallbackAction), (override));
  MOCK_METHOD(void, SetLogEnable, (bool), (override));
  MOCK_METHOD(void, ShareTxt, (const std::string&), (override));
  MOCK_METHOD(bool, showPictureCross, (), (override));
  MOCK_METHOD(void, removePictureCross, (), (override));
  MOCK_METHOD(bool, showMoreGameIcon, (), (override));
  MOCK_METHOD(void, removeMoreGameIcon, (), (override));
  MOCK_METHOD(void, RegistAPNS, (), (override));
  MOCK_METHOD(void, RegistNotification,
              (const std::string&, const std::string&, const std::string&, int,
               const std::string&, const std::string&),
              (override));
  MOCK_METHOD(void, RemoveAllNotifications, (), (override));
  MOCK_METHOD(void, RemoveNotification, (const std::string&), (override));
  MOCK_METHOD(bool, IsDebugMode, (), (override));
  MOCK_METHOD(void, SetSegment, (SegmentType), (override));
  // The alias also keeps the macro working, since a bare comma inside template arguments would
  // split its parameters.
  MOCK_METHOD(StringMap, GetIAPProductList, (), (override));
};

}  // namespace Palvo::testing
