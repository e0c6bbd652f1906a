#pragma once
// The SDK implementation behind the facade. It writes a "[PLVSDKNative] " debug line for the
// reporting operations, keeps the defaults of the online parameters, turns typed placements
// into their member-name texts, parks the game's callbacks in PLVSDKCallback *before* the
// bridge call (so an answer arriving during the call finds them), and hands every call to
// PLVNativeInterface::Instance(), fetched anew at each call.
#include <map>
#include <string>

#include "sdk/native/IPLVSDK.h"
#include "sdk/util/PLVParams.h"

namespace Palvo {

class PLVSDKNative : public IPLVSDK {
 public:
  void InitSDK(PLVAction _initCallback) override;
  void SetGameFocusListener(PLVBoolAction _gameFocusAction) override;
  void SetRewardClickListener(PLVAction _rewardClickAction) override;
  /// Asks the bridge twice (the first answer is only logged); "default" means AndroidRoot;
  /// any text that is no member name (case-sensitive) gives None.
  AppChannel GetChannel() override;
  void PurchasedRemoveAds() override;
  void RemoveNativeAd() override;
  bool IsReadyNativeAd() override;
  void ShowNativeAd(const engine::RectTransform* pRect, const engine::Camera* pCam,
                    const std::string& pAdPos) override;
  void ShowBanner(PLVBannerAlign _bannerAlign) override;
  void HideBanner() override;
  void ShowInterstitialAd(PLVIVAdPositionName _adPos, PLVAction _callback,
                          IVADType _IvType) override;
  void ShowRewardAd(PLVRVPositionName _adPos, PLVBoolAction _rewardCallback,
                    PLVAction _showFailedCallback) override;
  void SetShowSDKToast(bool _useSDKToast) override;
  bool IsReadyRewardAd() override;
  bool IsReadyInterstitialAd() override;
  void LogEvent(const std::string& _eventSort) override;
  void LogEvent(const std::string& _eventSort, const std::string& _key,
                const std::string& _value) override;
  void LogEvent(const std::string& _eventSort, const std::string& _key01,
                const std::string& _value01, const std::string& _key02,
                const std::string& _value02) override;
  void LogEvent(const std::string& _eventSort, const StringMap& _eventDic) override;
  void LevelStart(int _level) override;
  void LevelStart(const std::string& _level) override;
  bool LevelEnd(int _level, StageResult _stageResult) override;
  bool LevelEnd(const std::string& _level, StageResult _stageResult) override;
  void LogRewardAdBtnShow(const std::string& _pos) override;
  std::string GetConfigStr(const std::string& _key) override;
  int GetConfigInt(const std::string& _key) override;
  /// The default is the default text read as a decimal integer (not as a word), != 0.
  bool GetConfigBool(const std::string& _key) override;
  void Review() override;
  void OpenPrivacyURL() override;
  void OpenUserTermURL() override;
  void OpenMoreGame() override;
  /// Opens the URL with the system browser itself; the bridge is not involved.
  void OpenUrlByBrowser(const std::string& _url) override;
  void OpenPolicyPop() override;
  void Toast(const std::string& _text) override;
  void Shake(int _shakeType, float _intensity) override;
  void SetUserSourceListener(PLVUserSourceAction _userSourceAction) override;
  void SetUserSourceListener(
      PLVUserSourceCampaignAction _userSourceActionWithCampaignName) override;
  void SetFunctionSwitchListener(const std::vector<FunctionType>& _functionKeys,
                                 PLVFunctionSwitchAction _functionSwitchCallback) override;
  void SetPLVCommonCallback(PLVCommonCallbackAction _commonCallback) override;
  void SetLogEnable(bool _enable) override;
  void ShareTxt(const std::string& _shareTxt) override;
  bool showPictureCross() override;
  void removePictureCross() override;
  bool showMoreGameIcon() override;
  void removeMoreGameIcon() override;
  void RegistAPNS() override;
  void RegistNotification(const std::string& notiId, const std::string& body,
                          const std::string& fireDate, int badge, const std::string& title,
                          const std::string& subTitle) override;
  void RemoveAllNotifications() override;
  void RemoveNotification(const std::string& notiId) override;
  bool IsDebugMode() override;
  void SetSegment(SegmentType type) override;
  StringMap GetIAPProductList() override;

  // Not part of IPLVSDK.
  /// Copies PLVParams::OnlineParamDic() into mDefaultDic (done by InitSDK).
  void SetOnlineConfigInit();
  void SetKinroSDKVersion(const std::string& sdkVersion);
  void LogTrackingEvent(TrackingEventType _eventType);
  /// The default text for `_key` (empty when the key has no default); logs it.
  std::string GetConfigDefaultValue(const std::string& _key);

 private:
  std::map<std::string, PLVParamValue> mDefaultDic;
};

}  // namespace Palvo
