/*
 * Lets the game go through the PLVNativeInterface calls where no Java object exists, so callers
 * need no platform test of their own. The class adds no fields, and its overrides neither depend
 * on each other nor need an order of calls. Queries answer from a constant or from the default
 * passed in, and commands return without effect. Init is the one operation that calls back into
 * the game.
 */
#pragma once
// The bridge for a process without a Java side: every operation is a no-op with a fixed
// result. Init reports success at once; no advertisement callback is ever called, so an
// interstitial or rewarded request simply never completes.
#include "sdk/bridge/PLVNativeInterface.h"

namespace Palvo {

class PLVNativeInterfaceDefault final : public PLVNativeInterface {
 public:
  /// Calls `_initCallback` at once when given; nothing is stored, no version is sent.
  void Init(std::function<void()> _initCallback) override;
  /// The two listeners are dropped: the registry is not filled.
  void SetGameFocusListener(std::function<void(bool)> _gameFocusAction) override;
  void SetRewardClickListener(std::function<void()> _rewardClickAction) override;

  /// "" (so the native layer reports no channel).
  std::string GetChannel() override;
  void PurchasedRemoveAds() override {}
  void SetKinroSDKVersion(const std::string&) override {}
  void RemoveNativeAd() override {}
  // Readiness is false for every kind of advertisement, so code that asks before showing never
  // reaches the empty show methods.
  bool IsReadyNativeAd() override { return false; }
  void ShowNativeAd(const engine::RectTransform*, const engine::Camera*,
                    const std::string&) override {}
  void showBannerAd(PLVBannerAlign) override {}
  void hideBannerAd() override {}
  // Delivers no outcome, not even a failure, which differs from the Android bridge, where a show
  // call that fails ends its request. Code that waits for an answer must ask for readiness first
  // or be able to go on without one.
  void showInterstitialAd() override {}
  void showInterstitialAd(const std::string&, IVADType) override {}
  void showRewardAd(const std::string&, int) override {}
  void SetShowSDKToast(bool) override {}
  void showRewardAd(const std::string&, int, const StringMap&) override {}
  void showVideoAd(const std::string&, int) override {}
  bool isBannerAdReady() override { return false; }
  bool isInterstitialAdReady() override { return false; }
  bool isRewardAdReady() override { return false; }
  bool isVideoAdReady() override { return false; }
  // The callback setters drop the shared pointer they are given, so this bridge never keeps a
  // callback alive.
  void SetBannerAdCallback(std::shared_ptr<AndroidBannerADPLVAdCallback>) override {}
  void setInterstitalAdCallback(std::shared_ptr<AndroidInterADPLVAdCallback>) override {}
  void SetRewardAdCallback(std::shared_ptr<AndroidRewardADPLVAdCallback>) override {}
  void setVideoAdCallback(std::shared_ptr<AndroidInterADPLVAdCallback>) override {}
  void loadInterstitialAD() override {}
  void loadRewardAD() override {}
  void loadVideoAD() override {}
  // Events and levels are discarded, not queued, so nothing is sent later.
  void onEvent(const std::string&) override {}
  void onEvent(const std::string&, const std::string&, const std::string&) override {}
  void onEvent(const std::string&, const std::string&, const std::string&, const std::string&,
               const std::string&) override {}
  void onEvent(const std::string&, const StringMap&) override {}
  void LevelStart(const std::string&) override {}
  void LevelEnd(const std::string&, StageResult) override {}
  void LogTrackingEvent(TrackingEventType) override {}
  /// The default passed in.
  int GetConfigInt(const std::string& _key, int _default) override;
  /// The default passed in.
  std::string GetConfigString(const std::string& _key, const std::string& _default) override;
  /// false, whatever the default.
  bool GetConfigBool(const std::string& _key, bool _default) override;
  void Review() override {}
  void OpenPrivacyURL() override {}
  void OpenUserTermURL() override {}
  void OpenPolicyPop() override {}
  void OpenMoreGame() override {}
  // This answer and the empty product list match the Android bridge, which does not ask Java for
  // them either.
  bool IsDebugMode() override { return false; }
  void SetSegment(SegmentType) override {}
  StringMap GetIAPProductList() override { return {}; }
  void shake(int, float) override {}
  void cancelShake() override {}
  void dialogTips(const std::string&, const std::string&) override {}
  void openUrlBrowser(const std::string&) override {}
  void openWebUrl(const std::string&) override {}
  void toast(const std::string&) override {}
  void pushMsg() override {}
  void SetLogEnable(bool) override {}
  void ShareTxt(const std::string&) override {}
  void RegistAPNS() override {}
  bool showPictureCross() override { return false; }
  void removePictureCross() override {}
  bool showMoreGameIcon() override { return false; }
  void removeMoreGameIcon() override {}
  void RegistNotification(const std::string&, const std::string&, const std::string&, int,
                          const std::string&, const std::string&) override {}
  void RemoveAllNotifications() override {}
  void RemoveNotification(const std::string&) override {}
  void SetSDKCommonCallback(std::shared_ptr<AndroidPLVCommonCalllback>) override {}
  // The user source is not asked for, so the callback gets no answer and is released when the call
  // ends, unless the caller still holds it.
  void SetUserSourceCallback(std::shared_ptr<AndroidPLVUserSourceCalllback>) override {}
  void SetUserSourceCallback(
      std::shared_ptr<AndroidPLVUserSourceCalllbackWithCampaignName>) override {}
  // The keys are ignored and the listener is never told any switch values.
  void SetFunctionSwitchCalllback(const std::vector<FunctionType>&,
                                  std::shared_ptr<AndroidFunctionSwitchCalllback>) override {}
};

}  // namespace Palvo
