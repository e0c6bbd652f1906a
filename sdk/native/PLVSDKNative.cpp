/*
 * Carries the facade's requests to the platform bridge, converting arguments on the way:
 * placements and level numbers become text, and channel text becomes an enum. Callbacks for
 * advertisements, user source, function switches and common events are parked in static storage
 * first, while those for start-up, focus and reward clicks go straight to the bridge.
 * Configuration reads hand the bridge a local default from mDefaultDic, which InitSDK fills, so
 * they depend on initialisation having run.
 */
#include "sdk/native/PLVSDKNative.h"

#include <charconv>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "sdk/bridge/PLVNativeInterface.h"
#include "sdk/proxy/PLVRequestOutcome.h"
#include "sdk/callback/PLVSDKCallback.h"
#include "sdk/native/PLVStringEvent.h"
#include "sdk/proxy/AndroidFunctionSwitchCalllback.h"
#include "sdk/proxy/AndroidPLVCommonCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllbackWithCampaignName.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

constexpr const char* kPrefix = "[PLVSDKNative] ";

// Callers use the reference within one statement and keep none, so a replaced bridge object would
// be picked up by the next call.
PLVNativeInterface& Bridge() { return PLVNativeInterface::Instance(); }

// The caller has joined the whole text before PLVDebugger sees it, so that work is done whether or
// not the line is written.
void Debug(const std::string& line) { PLVDebugger::LogDebug(kPrefix + line); }

// A whole decimal integer (optional minus sign); 0 for anything else, as the default of a
// parameter that has none.
int ParseDecimalOrZero(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // Both tests are needed. "12px" parses as 12 but stops at the p, so the end test rejects it;
  // empty text and "99999999999" (out of int range) fail through the error code. from_chars skips
  // no spaces and takes no plus sign, so " 5" and "+5" also give 0, while "-3" gives -3.
  if (result.ec != std::errc() || result.ptr != end) return 0;
  return value;
}

}  // namespace

void PLVSDKNative::InitSDK(PLVAction _initCallback) {
  // The defaults go in before the bridge starts, so a callback that runs during Init and reads a
  // configuration value already finds them.
  SetOnlineConfigInit();
  Bridge().Init(std::move(_initCallback));
}

void PLVSDKNative::SetGameFocusListener(PLVBoolAction _gameFocusAction) {
  Bridge().SetGameFocusListener(std::move(_gameFocusAction));
}

void PLVSDKNative::SetRewardClickListener(PLVAction _rewardClickAction) {
  Bridge().SetRewardClickListener(std::move(_rewardClickAction));
}

AppChannel PLVSDKNative::GetChannel() {
  engine::Log::Info("android back getchannel : " + Bridge().GetChannel());
  std::string text = Bridge().GetChannel();
  // The bridge's word is replaced by the enum's own member name, so the parse below handles it
  // like any other channel and follows a renamed member. "GooglePlay" passes through unchanged and
  // parses directly; "googleplay" ends as None.
  if (text == "default") text = std::string(EnumName(AppChannel::AndroidRoot));
  return ParseEnum<AppChannel>(text).value_or(AppChannel::None);
}

void PLVSDKNative::PurchasedRemoveAds() { Bridge().PurchasedRemoveAds(); }

void PLVSDKNative::RemoveNativeAd() { Bridge().RemoveNativeAd(); }

bool PLVSDKNative::IsReadyNativeAd() { return Bridge().IsReadyNativeAd(); }

void PLVSDKNative::ShowNativeAd(const engine::RectTransform* pRect, const engine::Camera* pCam,
                                const std::string& pAdPos) {
  Bridge().ShowNativeAd(pRect, pCam, pAdPos);
}

void PLVSDKNative::ShowBanner(PLVBannerAlign _bannerAlign) { Bridge().showBannerAd(_bannerAlign); }

void PLVSDKNative::HideBanner() { Bridge().hideBannerAd(); }

void PLVSDKNative::ShowInterstitialAd(PLVIVAdPositionName _adPos, PLVAction _callback,
                                      IVADType _IvType) {
  // The bridge call below takes just the placement and the type, so this slot is the callback's
  // one way back to the game. The argument is moved from and must not be used afterwards.
  PLVSDKCallback::mInterAdCallback.Store(std::move(_callback));
  Bridge().showInterstitialAd(ToString(_adPos), _IvType);
}

void PLVSDKNative::ShowRewardAd(PLVRVPositionName _adPos, PLVBoolAction _rewardCallback,
                                PLVAction _showFailedCallback) {
  // Both outcomes of the request are stored in one step before the bridge is asked, because
  // showRewardAd itself receives neither callback.
  StoreRewardRequest(std::move(_rewardCallback), std::move(_showFailedCallback));
  Bridge().showRewardAd(ToString(_adPos), -1);
}

void PLVSDKNative::SetShowSDKToast(bool _useSDKToast) { Bridge().SetShowSDKToast(_useSDKToast); }

bool PLVSDKNative::IsReadyRewardAd() { return Bridge().isRewardAdReady(); }

bool PLVSDKNative::IsReadyInterstitialAd() { return Bridge().isInterstitialAdReady(); }

void PLVSDKNative::LogEvent(const std::string& _eventSort) {
  Debug("logEvent : " + _eventSort);
  Bridge().onEvent(_eventSort);
}

void PLVSDKNative::LogEvent(const std::string& _eventSort, const std::string& _key,
                            const std::string& _value) {
  Debug("logEvent : " + _eventSort + " , _key : " + _key + " , _value : " + _value);
  Bridge().onEvent(_eventSort, _key, _value);
}

void PLVSDKNative::LogEvent(const std::string& _eventSort, const std::string& _key01,
                            const std::string& _value01, const std::string& _key02,
                            const std::string& _value02) {
  Debug("logEvent : " + _eventSort + " , _key01 : " + _key01 + " , _value01 : " + _value01 +
        " , _key2 : " + _key02 + " , _value02 : " + _value02);
  Bridge().onEvent(_eventSort, _key01, _value01, _key02, _value02);
}

void PLVSDKNative::LogEvent(const std::string& _eventSort, const StringMap& _eventDic) {
  // Logs the number of entries, not their contents; the bridge still receives the whole map.
  Debug("logEvent : " + _eventSort + " , _eventDic.count : " + std::to_string(_eventDic.size()));
  Bridge().onEvent(_eventSort, _eventDic);
}

void PLVSDKNative::LevelStart(int _level) {
  // Converted here so that both overloads give the bridge the same form: level 12 arrives as "12"
  // either way.
  const std::string level = std::to_string(_level);
  Debug("LevelStart _level : " + level);
  Bridge().LevelStart(level);
}

void PLVSDKNative::LevelStart(const std::string& _level) {
  Debug("LevelStart _level : " + _level);
  Bridge().LevelStart(_level);
}

bool PLVSDKNative::LevelEnd(int _level, StageResult _stageResult) {
  const std::string level = std::to_string(_level);
  Debug("LevelEnd _level : " + level + " , _stageResult : " + ToString(_stageResult));
  Bridge().LevelEnd(level, _stageResult);
  // A constant, not the bridge's verdict: true says that the report was handed over, not that it
  // was accepted.
  return true;
}

bool PLVSDKNative::LevelEnd(const std::string& _level, StageResult _stageResult) {
  Debug("LevelEnd _level : " + _level + " , _win : " + ToString(_stageResult));
  Bridge().LevelEnd(_level, _stageResult);
  return true;
}

void PLVSDKNative::LogRewardAdBtnShow(const std::string& _pos) {
  Debug("LogRewardAdBtnShow _pos : " + _pos);
  // Sent as an ordinary event with one parameter: for _pos "shop" the bridge gets the event
  // "ad_button_show" with "ad_position" set to "shop".
  Bridge().onEvent(PLVStringEvent::Event_Sort_PLVInner_ad_button_show,
                   PLVStringEvent::Event_Type_PLVInner_ad_position, _pos);
}

std::string PLVSDKNative::GetConfigStr(const std::string& _key) {
  // The default is looked up on each read and passed along, leaving the bridge to choose between
  // it and an online value. A key without a default passes empty text.
  const std::string fallback = GetConfigDefaultValue(_key);
  std::string tempOnline = Bridge().GetConfigString(_key, fallback);
  Debug("tempOnline , _key : " + _key + " , tempOnline : " + tempOnline);
  return tempOnline;
}

int PLVSDKNative::GetConfigInt(const std::string& _key) {
  // The default is stored as a value with a text form, so it is turned back into a number here:
  // "30" gives 30, but "1.5" or a missing default gives 0.
  const int fallback = ParseDecimalOrZero(GetConfigDefaultValue(_key));
  const int tempInt = Bridge().GetConfigInt(_key, fallback);
  Debug("GetConfigInt , _key : " + _key + " , tempInt : " + std::to_string(tempInt));
  return tempInt;
}

bool PLVSDKNative::GetConfigBool(const std::string& _key) {
  // Default text "1" or "2" gives true and "0" gives false; the word "true" is not a number,
  // parses to 0 and so gives false.
  const bool fallback = ParseDecimalOrZero(GetConfigDefaultValue(_key)) != 0;
  const bool tBoolValue = Bridge().GetConfigBool(_key, fallback);
  Debug("GetConfigBool , _key : " + _key + " , tBoolValue : " + (tBoolValue ? "True" : "False"));
  return tBoolValue;
}

void PLVSDKNative::Review() {
  Debug("Review");
  Bridge().Review();
}

void PLVSDKNative::OpenPrivacyURL() {
  Debug("OpenPrivacyURL");
  Bridge().OpenPrivacyURL();
}

void PLVSDKNative::OpenUserTermURL() {
  Debug("OpenUserTermURL");
  Bridge().OpenUserTermURL();
}

void PLVSDKNative::OpenMoreGame() {
  Debug("OpenMoreGame");
  Bridge().OpenMoreGame();
}

void PLVSDKNative::OpenUrlByBrowser(const std::string& _url) {
  // The line names the operation without the URL, so the address does not reach the log from here.
  Debug("OpenUrlByBrowser");
  engine::Application::OpenURL(_url);
}

void PLVSDKNative::OpenPolicyPop() {
  Debug("OpenPolicyPop");
  Bridge().OpenPolicyPop();
}

void PLVSDKNative::Toast(const std::string& _text) { Bridge().toast(_text); }

void PLVSDKNative::Shake(int _shakeType, float _intensity) {
  Bridge().shake(_shakeType, _intensity);
}

void PLVSDKNative::SetUserSourceListener(PLVUserSourceAction _userSourceAction) {
  // The action is stored first because the adapter on the next line is built without it;
  // registered the other way round, an immediate answer could find no action or an earlier one.
  PLVSDKCallback::SetPLVUserSourceCallback(std::move(_userSourceAction));
  Bridge().SetUserSourceCallback(std::make_shared<AndroidPLVUserSourceCalllback>());
}

void PLVSDKNative::SetUserSourceListener(
    PLVUserSourceCampaignAction _userSourceActionWithCampaignName) {
  PLVSDKCallback::SetPLVUserSourceCallback(std::move(_userSourceActionWithCampaignName));
  // Uses the same bridge setter as the other overload but a different adapter type. The adapter
  // has to match the kind of action just stored.
  Bridge().SetUserSourceCallback(
      std::make_shared<AndroidPLVUserSourceCalllbackWithCampaignName>());
}

void PLVSDKNative::SetFunctionSwitchListener(const std::vector<FunctionType>& _functionKeys,
                                             PLVFunctionSwitchAction _functionSwitchCallback) {
  PLVSDKCallback::SetFunctionSwitchCalllback(std::move(_functionSwitchCallback));
  // The keys go to the bridge alone and are not kept here; a later call has to pass its complete
  // list again.
  Bridge().SetFunctionSwitchCalllback(_functionKeys,
                                      std::make_shared<AndroidFunctionSwitchCalllback>());
}

void PLVSDKNative::SetPLVCommonCallback(PLVCommonCallbackAction _commonCallback) {
  // Same order as the other listeners: the action first, then a fresh adapter shared with the
  // bridge.
  PLVSDKCallback::SetPLVCommonCallback(std::move(_commonCallback));
  Bridge().SetSDKCommonCallback(std::make_shared<AndroidPLVCommonCalllback>());
}

void PLVSDKNative::SetLogEnable(bool _enable) { Bridge().SetLogEnable(_enable); }

void PLVSDKNative::ShareTxt(const std::string& _shareTxt) { Bridge().ShareTxt(_shareTxt); }

bool PLVSDKNative::showPictureCross() { return Bridge().showPictureCross(); }

void PLVSDKNative::removePictureCross() { Bridge().removePictureCross(); }

bool PLVSDKNative::showMoreGameIcon() { return Bridge().showMoreGameIcon(); }

void PLVSDKNative::removeMoreGameIcon() { Bridge().removeMoreGameIcon(); }

void PLVSDKNative::RegistAPNS() { Bridge().RegistAPNS(); }

void PLVSDKNative::RegistNotification(const std::string& notiId, const std::string& body,
                                      const std::string& fireDate, int badge,
                                      const std::string& title, const std::string& subTitle) {
  Bridge().RegistNotification(notiId, body, fireDate, badge, title, subTitle);
}

void PLVSDKNative::RemoveAllNotifications() { Bridge().RemoveAllNotifications(); }

void PLVSDKNative::RemoveNotification(const std::string& notiId) {
  Bridge().RemoveNotification(notiId);
}

bool PLVSDKNative::IsDebugMode() { return Bridge().IsDebugMode(); }

void PLVSDKNative::SetSegment(SegmentType type) { Bridge().SetSegment(type); }

IPLVSDK::StringMap PLVSDKNative::GetIAPProductList() { return Bridge().GetIAPProductList(); }

void PLVSDKNative::SetOnlineConfigInit() {
  // Assigns key by key without clearing, so a repeated call refreshes the listed defaults and
  // leaves other entries in place.
  for (const auto& [key, value] : PLVParams::OnlineParamDic()) mDefaultDic[key] = value;
}

void PLVSDKNative::SetKinroSDKVersion(const std::string& sdkVersion) {
  Bridge().SetKinroSDKVersion(sdkVersion);
}

void PLVSDKNative::LogTrackingEvent(TrackingEventType _eventType) {
  Debug("LogTrackingEvent _eventType : " + ToString(_eventType));
  Bridge().LogTrackingEvent(_eventType);
}

std::string PLVSDKNative::GetConfigDefaultValue(const std::string& _key) {
  std::string tDefault;
  // Uses find rather than operator[], which would insert an entry for each unknown key and make it
  // look as if it had a default.
  if (auto found = mDefaultDic.find(_key); found != mDefaultDic.end())
    tDefault = ToText(found->second);
  engine::Log::Info("getConfigDefaultValue, _key : " + _key + " , tDefault : " + tDefault);
  return tDefault;
}

}  // namespace Palvo
