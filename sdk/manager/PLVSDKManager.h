#pragma once
// The game's one door to the publisher SDK: PLVSDKManager::Instance().ShowRewardAd(...).
//
// On top of forwarding to the SDK implementation (a PLVSDKNative made when the component
// wakes) it adds:
//  - two suppression switches: IsNoAllAD (no advertisements at all) and IsRemoveAds (no
//    interstitial, banner or native advertisements; rewarded ones still show). A suppressed
//    request completes at once, inside the call, without reaching the SDK;
//  - three counters in the engine's preferences, under the plain keys "mLoginCount",
//    "mPassCount" and "mHasPoppedReview" (set without an explicit flush);
//  - the one-time store-review rule CheckReviewPop;
//  - typed keys and placements turned into the texts sent further down.
// Main thread only. Properties are accessor pairs: IsNoAllAD() reads, IsNoAllAD(true) writes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/callback/PLVCallbackTypes.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/manager/PLVSingleton.h"
#include "sdk/native/IPLVSDK.h"

namespace Palvo {

class PLVSDKManager : public PLVSingleton<PLVSDKManager> {
 public:
  using StringMap = IPLVSDK::StringMap;

  // ---- switches and counters ----
  bool IsNoAllAD() const { return mIsNoAllAD; }
  /// Stores the value; writing true (also again) tells the SDK that advertisements were
  /// removed and hides the banner. Writing false tells nobody and shows nothing again.
  void IsNoAllAD(bool value);
  bool IsRemoveAds() const { return mIsRemoveAds; }
  void IsRemoveAds(bool value);
  /// In-app purchases exist only on AppStore_GB and GooglePlay.
  bool IsIAPEnabled();

  int mLoginCount() const;
  void mLoginCount(int value);
  int mPassCount() const;
  void mPassCount(int value);
  /// True only when the stored value is exactly 1.
  bool mHasPoppedReview() const;
  void mHasPoppedReview(bool value);

  void OnInstanceCreate() override;

  // ---- operations ----
  /// The first call initialises the SDK and counts a login; later calls do nothing at all
  /// (their callback is dropped). The callback runs once, when the SDK reports back.
  void InitSDK(PLVAction _initCallback);
  void SetGameFocusListener(PLVBoolAction _gameFocusAction);
  void SetRewardClickListener(PLVAction _clickCallback);
  AppChannel GetChannel();
  /// Switches the SDK layer's debug lines, then tells the SDK.
  void SetLogEnable(bool _enable);
  void PurchasedRemoveAds();
  void ShowInterstitialAd(PLVIVAdPositionName _adPos, PLVAction _callback, IVADType _IvType);
  void ShowRewardAd(PLVRVPositionName _adPos, PLVBoolAction _rewardCallback,
                    PLVAction _showFailedCallback, bool showSDKToast);
  void ShowNative(const engine::RectTransform* pRect, const engine::Camera* pCam,
                  const std::string& pAdPos);
  bool IsReadyInterstitialAd();
  bool IsReadyRewardAd();
  bool IsReadyNativeAd();
  void ShowBanner(PLVBannerAlign _bannerAlign);
  void HideBanner();
  void RemoveNative();
  void LogEvent(const std::string& _eventSort);
  void LogEvent(const std::string& _eventSort, const std::string& _key,
                const std::string& _value);
  void LogEvent(const std::string& _eventSort, const std::string& _key01,
                const std::string& _value01, const std::string& _key02,
                const std::string& _value02);
  void LogEvent(const std::string& _eventSort, const StringMap& _eventDic);
  void LevelStart(int _level);
  void LevelStart(const std::string& _level);
  bool LevelEnd(int _level, StageResult _stageResult);
  /// Reports the level; a won level (StageSucc) adds one to mPassCount. Always true.
  bool LevelEnd(const std::string& _level, StageResult _stageResult);
  /// Shows the store-review prompt at most once per installation; true when it did now.
  bool CheckReviewPop(int pLevel);
  void LogRewardAdBtnShow(const std::string& _pos);
  /// Has no effect (tracking events are not reported from the game).
  void LogTrackingEvent(TrackingEventType _eventType);
  std::string GetConfigStr(PLVParamKey _key);
  int GetConfigInt(PLVParamKey _key);
  bool GetConfigBool(PLVParamKey _key);
  void Review();
  void OpenMoreGame();
  bool showPictureCross();
  void removePictureCross();
  bool showMoreGameIcon();
  void removeMoreGameIcon();
  void OpenUrlByBrowser(const std::string& _url);
  void OpenPolicyPop();
  void Shake(int _shakeType, float _intensity);
  bool IsDebugMode();
  void SetSegment(SegmentType type);
  StringMap GetIAPProductList();
  void Share(const std::string& shareText);
  void RegistAPNS();
  void RegistNotification(const std::string& notiId, const std::string& body,
                          const std::string& fireDate, int badge, const std::string& title,
                          const std::string& subTitle);
  void RemoveAllNotifications();
  void RemoveNotification(const std::string& notiId);
  void Toast(const std::string& text);
  void SetUserSourceListener(PLVUserSourceAction _userSourceAction);
  void SetUserSourceListener(PLVUserSourceCampaignAction _userSourceAction);
  void SetPLVCommonCallback(PLVCommonCallbackAction _commonCallbackAction);
  void SetFunctionSwitchListener(const std::vector<FunctionType>& _functionKeys,
                                 PLVFunctionSwitchAction _functionSwitchCallback);

  /// Puts another SDK implementation behind the facade (tests, or a platform without the
  /// native layer); an empty pointer puts a fresh PLVSDKNative. Returns the previous one.
  std::unique_ptr<IPLVSDK> ReplaceSDKInterface(std::unique_ptr<IPLVSDK> sdk);
  bool IsInitialised() const { return isInit; }

 private:
  IPLVSDK& Sdk();

  bool mIsNoAllAD = false;
  bool mIsRemoveAds = false;
  bool isInit = false;
  std::unique_ptr<IPLVSDK> m_sdkInterface;
};

}  // namespace Palvo
