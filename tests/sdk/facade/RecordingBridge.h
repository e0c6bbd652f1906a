/*
 * Stands in for the native bridge, so the layers above it can be tested without a device. A test
 * holds a BridgeGuard, which installs the double as the shared instance; the code under test calls
 * that instance, and the test reads the recorded lines back through the guard. Answers come from
 * public fields, which must be set before the call that reads them. Init, the focus listener and
 * the reward-click listener also run the base class code, so the callback registry fills as it
 * does in normal use.
 */
#pragma once
// A bridge double for tests of the layers above the bridge: every call is written down as
// one line ("showRewardAd(RV_GetBox,-1)"), and the answers are set by the test.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/bridge/PLVNativeInterface.h"
#include "sdk/enums/PLVEnums.h"

namespace Palvo::testing {

// Arguments are joined by commas without spaces or escaping, so a comma inside an argument looks
// like a separator in the line. Enums are mostly written by name through ToString.
class RecordingBridge : public PLVNativeInterface {
 public:
  // Lines in call order. The double never clears them, so a test that checks several cases empties
  // the list between them.
  std::vector<std::string> calls;
  /// Channel texts handed out one per GetChannel call; the last one repeats.
  std::deque<std::string> channelAnswers{"GooglePlay"};
  /// Online values by key; a key not here answers with the default it was given.
  std::map<std::string, std::string> onlineValues;
  // Answers to the matching queries; with nothing set, no ad is ready and debug mode is off.
  bool rewardReady = false, interstitialReady = false, nativeReady = false, debugMode = false;
  StringMap productList;
  /// Runs inside the ad requests, as a Java answer arriving during the call would.
  std::function<void()> duringAdRequest;
  /// Proxies handed over, by kind, so a test can see that a fresh one came each time.
  int proxiesReceived = 0;

  // The base forms of Init and the two listeners fill the registry; keep them and record.
  void Init(std::function<void()> cb) override {
    // Recorded before the base runs, so this line comes ahead of anything the base call might lead
    // to.
    calls.push_back("Init");
    // Without this forward the callback would be lost and the registry's init slot would stay
    // empty.
    PLVNativeInterface::Init(std::move(cb));
  }
  void SetGameFocusListener(std::function<void(bool)> cb) override {
    calls.push_back("SetGameFocusListener");
    PLVNativeInterface::SetGameFocusListener(std::move(cb));
  }
  void SetRewardClickListener(std::function<void()> cb) override {
    calls.push_back("SetRewardClickListener");
    PLVNativeInterface::SetRewardClickListener(std::move(cb));
  }

  // With {"None", "XM006"} queued, the first call returns None and removes it; the second and all
  // later calls return XM006. An empty queue gives an empty text.
  std::string GetChannel() override {
    calls.push_back("GetChannel");
    // The answer is copied before the pop, which destroys the front element.
    std::string answer = channelAnswers.empty() ? "" : channelAnswers.front();
    if (channelAnswers.size() > 1) channelAnswers.pop_front();
    return answer;
  }
  void PurchasedRemoveAds() override { calls.push_back("PurchasedRemoveAds"); }
  void SetKinroSDKVersion(const std::string& v) override {
    calls.push_back("SetKinroSDKVersion(" + v + ")");
  }
  void RemoveNativeAd() override { calls.push_back("RemoveNativeAd"); }
  bool IsReadyNativeAd() override {
    calls.push_back("IsReadyNativeAd");
    return nativeReady;
  }
  // The pointers are only tested for null and never followed, so a test may pass any address; a
  // rectangle without a camera gives "ShowNativeAd(rect,nocam,...)".
  void ShowNativeAd(const engine::RectTransform* rect, const engine::Camera* cam,
                    const std::string& pos) override {
    calls.push_back("ShowNativeAd(" + std::string(rect ? "rect" : "norect") + "," +
                    (cam ? "cam" : "nocam") + "," + pos + ")");
  }
  void showBannerAd(PLVBannerAlign a) override {
    calls.push_back("showBannerAd(" + ToString(a) + ")");
  }
  void hideBannerAd() override { calls.push_back("hideBannerAd"); }
  void showInterstitialAd() override { calls.push_back("showInterstitialAd()"); }
  // The ad type is written as its integer value, not by name: IV1 appears as 0.
  void showInterstitialAd(const std::string& pos, IVADType type) override {
    calls.push_back("showInterstitialAd(" + pos + "," +
                    std::to_string(static_cast<int>(type)) + ")");
    // Runs after the line is recorded and before the request returns. The check is needed because
    // calling an empty std::function throws.
    if (duringAdRequest) duringAdRequest();
  }
  void showRewardAd(const std::string& pos, int count) override {
    calls.push_back("showRewardAd(" + pos + "," + std::to_string(count) + ")");
    // Lets a test see what is already in the callback slots while the request is still in
    // progress.
    if (duringAdRequest) duringAdRequest();
  }
  void SetShowSDKToast(bool on) override {
    calls.push_back(std::string("SetShowSDKToast(") + (on ? "true" : "false") + ")");
  }
  // Only the marker "map" is recorded, not the entries, and the request hook does not run for this
  // form.
  void showRewardAd(const std::string& pos, int count, const StringMap&) override {
    calls.push_back("showRewardAd(" + pos + "," + std::to_string(count) + ",map)");
  }
  void showVideoAd(const std::string& pos, int) override { calls.push_back("showVideoAd " + pos); }
  // Banner and video readiness always answer false and leave no line, unlike the interstitial and
  // reward queries.
  bool isBannerAdReady() override { return false; }
  bool isInterstitialAdReady() override {
    calls.push_back("isInterstitialAdReady");
    return interstitialReady;
  }
  bool isRewardAdReady() override {
    calls.push_back("isRewardAdReady");
    return rewardReady;
  }
  bool isVideoAdReady() override { return false; }
  // The ad callback setters and load requests from here on do nothing and are not recorded; a test
  // cannot observe them through calls.
  void SetBannerAdCallback(std::shared_ptr<AndroidBannerADPLVAdCallback>) override {}
  void setInterstitalAdCallback(std::shared_ptr<AndroidInterADPLVAdCallback>) override {}
  void SetRewardAdCallback(std::shared_ptr<AndroidRewardADPLVAdCallback>) override {}
  void setVideoAdCallback(std::shared_ptr<AndroidInterADPLVAdCallback>) override {}
  void loadInterstitialAD() override {}
  void loadRewardAD() override {}
  void loadVideoAD() override {}
  void onEvent(const std::string& e) override { calls.push_back("onEvent(" + e + ")"); }
  void onEvent(const std::string& e, const std::string& k, const std::string& v) override {
    calls.push_back("onEvent(" + e + "," + k + "," + v + ")");
  }
  void onEvent(const std::string& e, const std::string& k1, const std::string& v1,
               const std::string& k2, const std::string& v2) override {
    calls.push_back("onEvent(" + e + "," + k1 + "," + v1 + "," + k2 + "," + v2 + ")");
  }
  // Entries follow the map's own iteration order, each as key=value: event m with a=1 and b=2
  // gives "onEvent(m,a=1,b=2)".
  void onEvent(const std::string& e, const StringMap& map) override {
    std::string line = "onEvent(" + e;
    for (const auto& [k, v] : map) line += "," + k + "=" + v;
    calls.push_back(line + ")");
  }
  void LevelStart(const std::string& level) override {
    calls.push_back("LevelStart(" + level + ")");
  }
  void LevelEnd(const std::string& level, StageResult result) override {
    calls.push_back("LevelEnd(" + level + "," + ToString(result) + ")");
  }
  void LogTrackingEvent(TrackingEventType type) override {
    calls.push_back("LogTrackingEvent(" + ToString(type) + ")");
  }
  // Records the fallback it was given, which lets a test check the default chosen by the layer
  // above. With "4" stored for UserGroup and a fallback of 0, the line is
  // "GetConfigInt(UserGroup,0)" and the result is 4.
  int GetConfigInt(const std::string& key, int fallback) override {
    calls.push_back("GetConfigInt(" + key + "," + std::to_string(fallback) + ")");
    auto found = onlineValues.find(key);
    // std::stoi throws on a text that does not start with a number, so online values read this way
    // must be numeric.
    return found == onlineValues.end() ? fallback : std::stoi(found->second);
  }
  std::string GetConfigString(const std::string& key, const std::string& fallback) override {
    calls.push_back("GetConfigString(" + key + "," + fallback + ")");
    auto found = onlineValues.find(key);
    return found == onlineValues.end() ? fallback : found->second;
  }
  bool GetConfigBool(const std::string& key, bool fallback) override {
    calls.push_back("GetConfigBool(" + key + "," + (fallback ? "true" : "false") + ")");
    auto found = onlineValues.find(key);
    // Only the exact text "true" counts. A stored "1" or "True" gives false, even when the
    // fallback is true.
    return found == onlineValues.end() ? fallback : found->second == "true";
  }
  void Review() override { calls.push_back("Review"); }
  void OpenPrivacyURL() override { calls.push_back("OpenPrivacyURL"); }
  void OpenUserTermURL() override { calls.push_back("OpenUserTermURL"); }
  void OpenPolicyPop() override { calls.push_back("OpenPolicyPop"); }
  void OpenMoreGame() override { calls.push_back("OpenMoreGame"); }
  bool IsDebugMode() override {
    calls.push_back("IsDebugMode");
    return debugMode;
  }
  void SetSegment(SegmentType type) override {
    calls.push_back("SetSegment(" + ToString(type) + ")");
  }
  StringMap GetIAPProductList() override {
    calls.push_back("GetIAPProductList");
    return productList;
  }
  // std::to_string prints six decimals, so an intensity of 0.5 is recorded as 0.500000.
  void shake(int type, float intensity) override {
    calls.push_back("shake(" + std::to_string(type) + "," + std::to_string(intensity) + ")");
  }
  void cancelShake() override { calls.push_back("cancelShake"); }
  void dialogTips(const std::string&, const std::string&) override {}
  void openUrlBrowser(const std::string& url) override {
    calls.push_back("openUrlBrowser(" + url + ")");
  }
  void openWebUrl(const std::string& url) override { calls.push_back("openWebUrl(" + url + ")"); }
  void toast(const std::string& text) override { calls.push_back("toast(" + text + ")"); }
  void pushMsg() override {}
  void SetLogEnable(bool on) override {
    calls.push_back(std::string("SetLogEnable(") + (on ? "true" : "false") + ")");
  }
  void ShareTxt(const std::string& text) override { calls.push_back("ShareTxt(" + text + ")"); }
  void RegistAPNS() override { calls.push_back("RegistAPNS"); }
  // Always reports success; no field changes this answer, and the same goes for showMoreGameIcon.
  bool showPictureCross() override {
    calls.push_back("showPictureCross");
    return true;
  }
  void removePictureCross() override { calls.push_back("removePictureCross"); }
  bool showMoreGameIcon() override {
    calls.push_back("showMoreGameIcon");
    return true;
  }
  void removeMoreGameIcon() override { calls.push_back("removeMoreGameIcon"); }
  void RegistNotification(const std::string& id, const std::string& body,
                          const std::string& date, int badge, const std::string& title,
                          const std::string& sub) override {
    calls.push_back("RegistNotification(" + id + "," + body + "," + date + "," +
                    std::to_string(badge) + "," + title + "," + sub + ")");
  }
  void RemoveAllNotifications() override { calls.push_back("RemoveAllNotifications"); }
  void RemoveNotification(const std::string& id) override {
    calls.push_back("RemoveNotification(" + id + ")");
  }
  // A missing proxy adds "(null)" to the line, so an exact comparison also checks that one was
  // passed. The double keeps no reference, and its share of the proxy ends with the call.
  void SetSDKCommonCallback(std::shared_ptr<AndroidPLVCommonCalllback> proxy) override {
    calls.push_back(std::string("SetSDKCommonCallback") + (proxy ? "" : "(null)"));
  }
  void SetUserSourceCallback(std::shared_ptr<AndroidPLVUserSourceCalllback> proxy) override {
    calls.push_back(std::string("SetUserSourceCallback(plain)") + (proxy ? "" : "(null)"));
  }
  // The tags "plain" and "campaign" tell the two overloads apart in the record, as their proxies
  // cannot be printed.
  void SetUserSourceCallback(
      std::shared_ptr<AndroidPLVUserSourceCalllbackWithCampaignName> proxy) override {
    calls.push_back(std::string("SetUserSourceCallback(campaign)") + (proxy ? "" : "(null)"));
  }
  void SetFunctionSwitchCalllback(
      const std::vector<FunctionType>& keys,
      std::shared_ptr<AndroidFunctionSwitchCalllback> proxy) override {
    std::string line = "SetFunctionSwitchCalllback(";
    // Every key is followed by a semicolon, the last one included, so two keys read
    // "Function_wangz;Function_bing;" and an empty list leaves the parentheses empty.
    for (FunctionType key : keys) line += ToString(key) + ";";
    calls.push_back(line + ")" + (proxy ? "" : "(null)"));
  }
};

/// Installs a fresh RecordingBridge as PLVNativeInterface::Instance() for one test and
/// returns it; the bridge is dropped again when the guard goes.
class BridgeGuard {
 public:
  BridgeGuard() {
    auto bridge = std::make_unique<RecordingBridge>();
    // The raw pointer has to be taken before the move below, which leaves the local unique_ptr
    // null.
    bridge_ = bridge.get();
    PLVNativeInterface::SetInstance(std::move(bridge));
  }
  // Removing the instance also ends the life of the double, so references obtained from the guard
  // must not be used after this.
  ~BridgeGuard() { PLVNativeInterface::SetInstance(nullptr); }
  // Access is non-const even through a const guard, so a test can still set answers and clear the
  // record.
  RecordingBridge& operator*() const { return *bridge_; }
  RecordingBridge* operator->() const { return bridge_; }

 private:
  // Not owned here: ownership passed to PLVNativeInterface in the constructor. It stays valid only
  // while no other instance is installed.
  RecordingBridge* bridge_;
};

}  // namespace Palvo::testing
