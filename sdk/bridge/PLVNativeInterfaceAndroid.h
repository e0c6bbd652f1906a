#pragma once
// The bridge over the SDK's Java object (com.palvo.plv.PLVProxyJava). Every operation is one
// guarded call: a missing method, a wrong signature or a Java exception is written to the
// error log as "<method> failed: <why>" and turns into the default result (nothing, false, 0,
// ""); the game continues. Every method of kPLVJavaMethods is resolved once, when the bridge is
// made, into an engine::JMethod; the call itself, its argument check against the signature and
// its local references are engine/java's. Main thread only.
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/java/JMethod.h"
#include "engine/java/JObject.h"
#include "engine/java/JavaProxy.h"
#include "sdk/bridge/PLVJavaMethods.h"
#include "sdk/bridge/PLVNativeInterface.h"

namespace Palvo {

class PLVNativeInterfaceAndroid final : public PLVNativeInterface {
 public:
  static constexpr const char* kJavaClass = "com.palvo.plv.PLVProxyJava";

  /// Asks com.palvo.plv.PLVProxyJava.getInstance() for the SDK object. Throws
  /// engine::JavaException when there is no VM, no such class or the call fails.
  PLVNativeInterfaceAndroid();
  /// Uses `sdkObject` as the SDK's Java object (for instance a test double of another class).
  /// Throws engine::JavaException for an empty handle.
  explicit PLVNativeInterfaceAndroid(engine::JObject sdkObject);

  /// The SDK's Java object.
  const engine::JObject& JavaObject() const { return jo; }
  /// Whether the Java object has `method` with the expected signature.
  bool HasMethod(PLVJavaMethod method) const;

  /// What SDKCall<T> returns: T, or for a void method whether the call went through (false
  /// when the method is missing or the call threw), so a request whose call failed can still end.
  template <typename T>
  using SDKResult = std::conditional_t<std::is_void_v<T>, bool, T>;

  /// The guarded call: T is void (the default), bool, std::int32_t or std::string.
  template <typename T = void, typename... A>
  SDKResult<T> SDKCall(PLVJavaMethod method, const A&... args);

  void Init(std::function<void()> _initCallback) override;

  std::string GetChannel() override;
  void PurchasedRemoveAds() override;
  void SetKinroSDKVersion(const std::string& sdkVersion) override;
  void RemoveNativeAd() override;
  bool IsReadyNativeAd() override;
  void ShowNativeAd(const engine::RectTransform* pRect, const engine::Camera* pCam,
                    const std::string& pAdPos) override;
  void showBannerAd(PLVBannerAlign _pos) override;
  void hideBannerAd() override;
  void showInterstitialAd() override;
  void showInterstitialAd(const std::string& _adPos, IVADType _IvType) override;
  void showRewardAd(const std::string& _adPos, int _itemCount) override;
  void SetShowSDKToast(bool _useSDKToast) override;
  void showRewardAd(const std::string& _adPos, int _itemCount,
                    const StringMap& _extraEvent) override;
  void showVideoAd(const std::string& _adPos, int _itemCount) override;
  bool isBannerAdReady() override;
  bool isInterstitialAdReady() override;
  bool isRewardAdReady() override;
  bool isVideoAdReady() override;
  void SetBannerAdCallback(std::shared_ptr<AndroidBannerADPLVAdCallback> _bannerCallback) override;
  void setInterstitalAdCallback(std::shared_ptr<AndroidInterADPLVAdCallback> _interCallback) override;
  void SetRewardAdCallback(std::shared_ptr<AndroidRewardADPLVAdCallback> _rewardCallback) override;
  void setVideoAdCallback(std::shared_ptr<AndroidInterADPLVAdCallback> _videoCallback) override;
  void loadInterstitialAD() override;
  void loadRewardAD() override;
  void loadVideoAD() override;
  void onEvent(const std::string& _eventName) override;
  void onEvent(const std::string& _eventName, const std::string& _key01,
               const std::string& _value01) override;
  void onEvent(const std::string& _eventName, const std::string& _key01,
               const std::string& _value01, const std::string& _key02,
               const std::string& _value02) override;
  void onEvent(const std::string& _eventName, const StringMap& _keyValues) override;
  void LevelStart(const std::string& _levelId) override;
  void LevelEnd(const std::string& _levelId, StageResult _stageResult) override;
  void LogTrackingEvent(TrackingEventType _eventType) override;
  int GetConfigInt(const std::string& _key, int _default) override;
  std::string GetConfigString(const std::string& _key, const std::string& _default) override;
  bool GetConfigBool(const std::string& _key, bool _default) override;
  void Review() override;
  void OpenPrivacyURL() override;
  void OpenUserTermURL() override;
  void OpenPolicyPop() override;
  void OpenMoreGame() override;
  /// false, without asking Java.
  bool IsDebugMode() override;
  /// Does nothing.
  void SetSegment(SegmentType type) override;
  /// A new empty map, without asking Java.
  StringMap GetIAPProductList() override;
  void shake(int _shakeType, float _intensity) override;
  void cancelShake() override;
  /// Sends the title only.
  void dialogTips(const std::string& _titleStr, const std::string& _contentStr) override;
  void openUrlBrowser(const std::string& _url) override;
  void openWebUrl(const std::string& _url) override;
  /// Shown through the same Java method as dialogTips.
  void toast(const std::string& _content) override;
  void pushMsg() override;
  void SetLogEnable(bool _enable) override;
  void ShareTxt(const std::string& _shareTxt) override;
  /// Does nothing.
  void RegistAPNS() override;
  bool showPictureCross() override;
  void removePictureCross() override;
  bool showMoreGameIcon() override;
  void removeMoreGameIcon() override;
  void RegistNotification(const std::string& notiId, const std::string& body,
                          const std::string& fireDate, int badge, const std::string& title,
                          const std::string& subTitle) override;
  void RemoveAllNotifications() override;
  void RemoveNotification(const std::string& notiId) override;
  void SetSDKCommonCallback(std::shared_ptr<AndroidPLVCommonCalllback> _commonCallback) override;
  void SetUserSourceCallback(
      std::shared_ptr<AndroidPLVUserSourceCalllback> _userSourceCallback) override;
  void SetUserSourceCallback(
      std::shared_ptr<AndroidPLVUserSourceCalllbackWithCampaignName> _userSourceCallback) override;
  void SetFunctionSwitchCalllback(
      const std::vector<FunctionType>& _functionKeys,
      std::shared_ptr<AndroidFunctionSwitchCalllback> _functionSwitchCalllback) override;

 private:
  // Empty handles for the methods this SDK version lacks.
  using Methods = std::array<engine::JMethod, static_cast<std::size_t>(PLVJavaMethod::Count)>;

  // The failure paths, out of line: each writes one error line.
  static void ReportMissing(PLVJavaMethod method);
  static void ReportFailure(PLVJavaMethod method, const char* what);

  /// The Java object of a proxy made for handing it to `method` (an empty handle, Java null,
  /// for a null proxy); nullopt, logged, when it cannot be made.
  static std::optional<engine::JObject> ProxyObject(std::shared_ptr<engine::JavaInterface> proxy,
                                                    PLVJavaMethod method);
  /// Calls `method` with the proxy's Java object as its only argument.
  bool HandOver(PLVJavaMethod method, std::shared_ptr<engine::JavaInterface> proxy);

  engine::JObject jo;
  Methods methods_{};
};

template <typename T, typename... A>
PLVNativeInterfaceAndroid::SDKResult<T> PLVNativeInterfaceAndroid::SDKCall(PLVJavaMethod method,
                                                                           const A&... args) {
  static_assert(std::is_void_v<T> || std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                    std::is_same_v<T, std::string>,
                "SDKCall results: void, bool, int32_t, std::string");
  try {
    const engine::JMethod& handle = methods_[static_cast<std::size_t>(method)];
    if (!handle) {
      ReportMissing(method);
      return SDKResult<T>{};
    }
    if constexpr (std::is_void_v<T>) {
      handle.Call<void>(jo, args...);
      return true;
    } else {
      return handle.Call<T>(jo, args...);
    }
  } catch (const std::exception& e) {
    ReportFailure(method, e.what());
  } catch (...) {
    ReportFailure(method, "unknown error");
  }
  return SDKResult<T>{};
}

}  // namespace Palvo
