/*
 * Declares the abstract boundary between the facade and an SDK implementation, which lets the
 * facade hold one through a base pointer and swap it. Requests go down as plain calls; answers
 * come back as return values or through callbacks handed over with a request or a listener setter.
 * Placements, channels and level results cross as enums, while configuration keys cross as text.
 */
#pragma once
// What the facade (PLVSDKManager) asks of an SDK implementation. PLVSDKNative is the one
// implementation; tests may put their own behind the facade. Called on the main thread.
#include <map>
#include <string>
#include <vector>

#include "sdk/callback/PLVCallbackTypes.h"
#include "sdk/enums/PLVEnums.h"

namespace engine {
// Forward declarations are enough because the interface passes these types by pointer; an
// implementation that looks inside them needs the engine headers itself.
class RectTransform;
class Camera;
}  // namespace engine

namespace Palvo {

class IPLVSDK {
 public:
  using StringMap = std::map<std::string, std::string>;

  // Must stay virtual: the facade owns its implementation as a unique_ptr to IPLVSDK, so deletion
  // goes through this base.
  virtual ~IPLVSDK() = default;

  // PLVSDKNative also loads its configuration defaults here, so a configuration read made earlier
  // falls back to empty text, 0 or false.
  virtual void InitSDK(PLVAction _initCallback) = 0;
  virtual void SetGameFocusListener(PLVBoolAction _gameFocusAction) = 0;
  virtual void SetRewardClickListener(PLVAction _rewardClickAction) = 0;
  virtual AppChannel GetChannel() = 0;
  virtual void PurchasedRemoveAds() = 0;
  virtual void RemoveNativeAd() = 0;
  virtual bool IsReadyNativeAd() = 0;
  /// `pRect` is where the advertisement goes; `pCam` may be null (overlay canvas).
  virtual void ShowNativeAd(const engine::RectTransform* pRect, const engine::Camera* pCam,
                            const std::string& pAdPos) = 0;
  virtual void ShowBanner(PLVBannerAlign _bannerAlign) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowInterstitialAd(PLVIVAdPositionName _adPos, PLVAction _callback,
                                  IVADType _IvType) = 0;
  virtual void ShowRewardAd(PLVRVPositionName _adPos, PLVBoolAction _rewardCallback,
                            PLVAction _showFailedCallback) = 0;
  // A separate setting, since ShowRewardAd has no parameter for it; a choice meant for one request
  // has to be made before that request.
  virtual void SetShowSDKToast(bool _useSDKToast) = 0;
  virtual bool IsReadyRewardAd() = 0;
  virtual bool IsReadyInterstitialAd() = 0;
  // An implementation has to override all four LogEvent overloads, because each is pure virtual
  // and overriding one hides the others by name.
  virtual void LogEvent(const std::string& _eventSort) = 0;
  virtual void LogEvent(const std::string& _eventSort, const std::string& _key,
                        const std::string& _value) = 0;
  virtual void LogEvent(const std::string& _eventSort, const std::string& _key01,
                        const std::string& _value01, const std::string& _key02,
                        const std::string& _value02) = 0;
  virtual void LogEvent(const std::string& _eventSort, const StringMap& _eventDic) = 0;
  virtual void LevelStart(int _level) = 0;
  virtual void LevelStart(const std::string& _level) = 0;
  virtual bool LevelEnd(int _level, StageResult _stageResult) = 0;
  virtual bool LevelEnd(const std::string& _level, StageResult _stageResult) = 0;
  virtual void LogRewardAdBtnShow(const std::string& _pos) = 0;
  // The key is plain text at this level; the facade's getters take a PLVParamKey, so the
  // conversion has to happen before this call.
  virtual std::string GetConfigStr(const std::string& _key) = 0;
  virtual int GetConfigInt(const std::string& _key) = 0;
  virtual bool GetConfigBool(const std::string& _key) = 0;
  virtual void Review() = 0;
  virtual void OpenPrivacyURL() = 0;
  virtual void OpenUserTermURL() = 0;
  virtual void OpenMoreGame() = 0;
  virtual void OpenUrlByBrowser(const std::string& _url) = 0;
  virtual void OpenPolicyPop() = 0;
  virtual void Toast(const std::string& _text) = 0;
  virtual void Shake(int _shakeType, float _intensity) = 0;
  // The two overloads differ in the callback type alone, which therefore decides which form of
  // listener is registered.
  virtual void SetUserSourceListener(PLVUserSourceAction _userSourceAction) = 0;
  virtual void SetUserSourceListener(
      PLVUserSourceCampaignAction _userSourceActionWithCampaignName) = 0;
  virtual void SetFunctionSwitchListener(const std::vector<FunctionType>& _functionKeys,
                                         PLVFunctionSwitchAction _functionSwitchCallback) = 0;
  virtual void SetPLVCommonCallback(PLVCommonCallbackAction _commonCallback) = 0;
  virtual void SetLogEnable(bool _enable) = 0;
  virtual void ShareTxt(const std::string& _shareTxt) = 0;
  virtual bool showPictureCross() = 0;
  virtual void removePictureCross() = 0;
  virtual bool showMoreGameIcon() = 0;
  virtual void removeMoreGameIcon() = 0;
  virtual void RegistAPNS() = 0;
  virtual void RegistNotification(const std::string& notiId, const std::string& body,
                                  const std::string& fireDate, int badge,
                                  const std::string& title, const std::string& subTitle) = 0;
  virtual void RemoveAllNotifications() = 0;
  virtual void RemoveNotification(const std::string& notiId) = 0;
  virtual bool IsDebugMode() = 0;
  virtual void SetSegment(SegmentType type) = 0;
  virtual StringMap GetIAPProductList() = 0;
};

}  // namespace Palvo
