#pragma once
// The lowest layer of the SDK wrapper: one operation per capability of the publisher's Java
// SDK. PLVNativeInterfaceAndroid turns each into a call on the SDK's Java object;
// PLVNativeInterfaceDefault is the stand-alone form for a process without a Java side.
// PLVSDKNative is the only caller, always on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class Camera;
}  // namespace engine

namespace Palvo {

// The SDK layer's enumerations (32-bit, scoped), defined with their member-name texts.
enum class PLVBannerAlign : std::int32_t;
enum class IVADType : std::int32_t;
enum class StageResult : std::int32_t;
enum class TrackingEventType : std::int32_t;
enum class SegmentType : std::int32_t;
enum class FunctionType : std::int32_t;

// The callback proxies: objects implementing the SDK's Java callback interfaces.
class AndroidProxyCallback;
class AndroidBannerADPLVAdCallback;
class AndroidInterADPLVAdCallback;
class AndroidRewardADPLVAdCallback;
class AndroidPLVCommonCalllback;
class AndroidPLVUserSourceCalllback;
class AndroidPLVUserSourceCalllbackWithCampaignName;
class AndroidFunctionSwitchCalllback;

class PLVNativeInterface {
 public:
  using StringMap = std::map<std::string, std::string>;

  /// The one bridge object of the process, created on first use (main thread only, no lock).
  /// When a Java side can be reached this is PLVNativeInterfaceAndroid; when no JVM or no
  /// SDK object can be had, one line is logged and PLVNativeInterfaceDefault is used.
  static PLVNativeInterface& Instance();
  /// Puts `bridge` in place of the current one (a test double, or a start-up choice made by
  /// the application); an empty pointer lets the next Instance() decide again.
  static void SetInstance(std::unique_ptr<PLVNativeInterface> bridge);

  virtual ~PLVNativeInterface() = default;

  /// Version of this SDK layer as reported to Java.
  std::string KinroSDKVersion = "3.0.1";

  // Slots 1-3: implemented here. Init stores the callback in the registry's init slot, then
  // sends KinroSDKVersion; the two listeners only fill their registry slots.
  virtual void Init(std::function<void()> _initCallback);
  virtual void SetGameFocusListener(std::function<void(bool)> _gameFocusAction);
  virtual void SetRewardClickListener(std::function<void()> _rewardClickAction);

  virtual std::string GetChannel() = 0;
  virtual void PurchasedRemoveAds() = 0;
  virtual void SetKinroSDKVersion(const std::string& sdkVersion) = 0;
  virtual void RemoveNativeAd() = 0;
  virtual bool IsReadyNativeAd() = 0;
  /// `pCam` may be null (a screen-space overlay canvas).
  virtual void ShowNativeAd(const engine::RectTransform* pRect, const engine::Camera* pCam,
                            const std::string& pAdPos) = 0;
  virtual void showBannerAd(PLVBannerAlign _pos) = 0;
  virtual void hideBannerAd() = 0;
  virtual void showInterstitialAd() = 0;
  virtual void showInterstitialAd(const std::string& _adPos, IVADType _IvType) = 0;
  virtual void showRewardAd(const std::string& _adPos, int _itemCount) = 0;
  virtual void SetShowSDKToast(bool _useSDKToast) = 0;
  virtual void showRewardAd(const std::string& _adPos, int _itemCount,
                            const StringMap& _extraEvent) = 0;
  virtual void showVideoAd(const std::string& _adPos, int _itemCount) = 0;
  virtual bool isBannerAdReady() = 0;
  virtual bool isInterstitialAdReady() = 0;
  virtual bool isRewardAdReady() = 0;
  virtual bool isVideoAdReady() = 0;
  virtual void SetBannerAdCallback(std::shared_ptr<AndroidBannerADPLVAdCallback> _bannerCallback) = 0;
  virtual void setInterstitalAdCallback(std::shared_ptr<AndroidInterADPLVAdCallback> _interCallback) = 0;
  virtual void SetRewardAdCallback(std::shared_ptr<AndroidRewardADPLVAdCallback> _rewardCallback) = 0;
  virtual void setVideoAdCallback(std::shared_ptr<AndroidInterADPLVAdCallback> _videoCallback) = 0;
  virtual void loadInterstitialAD() = 0;
  virtual void loadRewardAD() = 0;
  virtual void loadVideoAD() = 0;
  virtual void onEvent(const std::string& _eventName) = 0;
  virtual void onEvent(const std::string& _eventName, const std::string& _key01,
                       const std::string& _value01) = 0;
  virtual void onEvent(const std::string& _eventName, const std::string& _key01,
                       const std::string& _value01, const std::string& _key02,
                       const std::string& _value02) = 0;
  virtual void onEvent(const std::string& _eventName, const StringMap& _keyValues) = 0;
  virtual void LevelStart(const std::string& _levelId) = 0;
  virtual void LevelEnd(const std::string& _levelId, StageResult _stageResult) = 0;
  virtual void LogTrackingEvent(TrackingEventType _eventType) = 0;
  virtual int GetConfigInt(const std::string& _key, int _default) = 0;
  virtual std::string GetConfigString(const std::string& _key, const std::string& _default) = 0;
  virtual bool GetConfigBool(const std::string& _key, bool _default) = 0;
  virtual void Review() = 0;
  virtual void OpenPrivacyURL() = 0;
  virtual void OpenUserTermURL() = 0;
  virtual void OpenPolicyPop() = 0;
  virtual void OpenMoreGame() = 0;
  virtual bool IsDebugMode() = 0;
  virtual void SetSegment(SegmentType type) = 0;
  virtual StringMap GetIAPProductList() = 0;
  virtual void shake(int _shakeType, float _intensity) = 0;
  virtual void cancelShake() = 0;
  virtual void dialogTips(const std::string& _titleStr, const std::string& _contentStr) = 0;
  virtual void openUrlBrowser(const std::string& _url) = 0;
  virtual void openWebUrl(const std::string& _url) = 0;
  virtual void toast(const std::string& _content) = 0;
  virtual void pushMsg() = 0;
  virtual void SetLogEnable(bool _enable) = 0;
  virtual void ShareTxt(const std::string& _shareTxt) = 0;
  virtual void RegistAPNS() = 0;
  virtual bool showPictureCross() = 0;
  virtual void removePictureCross() = 0;
  virtual bool showMoreGameIcon() = 0;
  virtual void removeMoreGameIcon() = 0;
  virtual void RegistNotification(const std::string& notiId, const std::string& body,
                                  const std::string& fireDate, int badge,
                                  const std::string& title, const std::string& subTitle) = 0;
  virtual void RemoveAllNotifications() = 0;
  virtual void RemoveNotification(const std::string& notiId) = 0;
  virtual void SetSDKCommonCallback(std::shared_ptr<AndroidPLVCommonCalllback> _commonCallback) = 0;
  virtual void SetUserSourceCallback(
      std::shared_ptr<AndroidPLVUserSourceCalllback> _userSourceCallback) = 0;
  virtual void SetUserSourceCallback(
      std::shared_ptr<AndroidPLVUserSourceCalllbackWithCampaignName> _userSourceCallback) = 0;
  virtual void SetFunctionSwitchCalllback(
      const std::vector<FunctionType>& _functionKeys,
      std::shared_ptr<AndroidFunctionSwitchCalllback> _functionSwitchCalllback) = 0;
};

}  // namespace Palvo
