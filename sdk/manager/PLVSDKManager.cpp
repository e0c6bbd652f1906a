/*
 * Gives the game one object to call for advertisements, events, settings and notifications, and
 * forwards the calls to an IPLVSDK obtained through Sdk(). It adds two flags that stop
 * advertisements before the SDK is asked, login and pass counts and a review mark kept in
 * PlayerPrefs, and the decision when to ask for a review. InitSDK raises the login count that
 * CheckReviewPop reads, so the review decision depends on InitSDK having run.
 */
#include "sdk/manager/PLVSDKManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/native/PLVSDKNative.h"
#include "sdk/util/StaticOtherConfig.h"

namespace Palvo {

namespace {

// These texts are storage keys: after a change, the value saved under the old key is no longer
// found and reading gives the default 0.
constexpr const char* kLoginCountKey = "mLoginCount";
constexpr const char* kPassCountKey = "mPassCount";
constexpr const char* kHasPoppedReviewKey = "mHasPoppedReview";

// A key travels as its member name; a value without a member would go out as its decimal number.
std::string KeyText(PLVParamKey key) { return ToString(key); }

}  // namespace

// Setting true also takes down a banner already showing, since the flag itself only stops later
// ones. Setting false just clears the flag; nothing is sent to the SDK to undo PurchasedRemoveAds.
void PLVSDKManager::IsNoAllAD(bool value) {
  mIsNoAllAD = value;
  if (value) {
    PurchasedRemoveAds();
    HideBanner();
  }
}

// Weaker than IsNoAllAD: interstitials, banners and native ads stop, but ShowRewardAd does not
// look at this flag, so rewarded ads still run.
void PLVSDKManager::IsRemoveAds(bool value) {
  mIsRemoveAds = value;
  if (value) {
    PurchasedRemoveAds();
    HideBanner();
  }
}

bool PLVSDKManager::IsIAPEnabled() {
  const AppChannel channel = GetChannel();
  return channel == AppChannel::AppStore_GB || channel == AppChannel::GooglePlay;
}

int PLVSDKManager::mLoginCount() const { return engine::PlayerPrefs::GetInt(kLoginCountKey, 0); }
void PLVSDKManager::mLoginCount(int value) { engine::PlayerPrefs::SetInt(kLoginCountKey, value); }
int PLVSDKManager::mPassCount() const { return engine::PlayerPrefs::GetInt(kPassCountKey, 0); }
void PLVSDKManager::mPassCount(int value) { engine::PlayerPrefs::SetInt(kPassCountKey, value); }
bool PLVSDKManager::mHasPoppedReview() const {
  // Only a stored 1 counts as popped; a missing key reads as 0, so as not popped.
  return engine::PlayerPrefs::GetInt(kHasPoppedReviewKey, 0) == 1;
}
void PLVSDKManager::mHasPoppedReview(bool value) {
  engine::PlayerPrefs::SetInt(kHasPoppedReviewKey, value ? 1 : 0);
}

void PLVSDKManager::OnInstanceCreate() {
  PLVSingleton::OnInstanceCreate();
  // An implementation already put in by Sdk() or ReplaceSDKInterface is kept.
  if (!m_sdkInterface) m_sdkInterface = std::make_unique<PLVSDKNative>();
}

IPLVSDK& PLVSDKManager::Sdk() {
  // Normally made when the component wakes; a manager used before it woke (added while a
  // scene was still being built) makes it here instead of failing.
  if (!m_sdkInterface) m_sdkInterface = std::make_unique<PLVSDKNative>();
  return *m_sdkInterface;
}

void PLVSDKManager::InitSDK(PLVAction _initCallback) {
  if (isInit) return;
  // Marked before forwarding: an SDK that answers at once runs the callback inside this call,
  // and a callback that asks for initialisation again must find it done.
  isInit = true;
  Sdk().InitSDK(std::move(_initCallback));
  // Counted after forwarding, so a callback that runs inside the call above still reads the
  // earlier count.
  mLoginCount(mLoginCount() + 1);
  GetChannel();  // only for the channel line it logs
}

void PLVSDKManager::SetGameFocusListener(PLVBoolAction _gameFocusAction) {
  Sdk().SetGameFocusListener(std::move(_gameFocusAction));
}

void PLVSDKManager::SetRewardClickListener(PLVAction _clickCallback) {
  Sdk().SetRewardClickListener(std::move(_clickCallback));
}

AppChannel PLVSDKManager::GetChannel() { return Sdk().GetChannel(); }

void PLVSDKManager::SetLogEnable(bool _enable) {
  StaticOtherConfig::IsDebugLog = _enable;
  Sdk().SetLogEnable(_enable);
}

void PLVSDKManager::PurchasedRemoveAds() { Sdk().PurchasedRemoveAds(); }

void PLVSDKManager::ShowInterstitialAd(PLVIVAdPositionName _adPos, PLVAction _callback,
                                       IVADType _IvType) {
  // Either flag is enough to skip the ad. The callback then runs at once, inside this call, so a
  // game that continues from it is not left waiting.
  if (!mIsNoAllAD && !mIsRemoveAds) {
    Sdk().ShowInterstitialAd(_adPos, std::move(_callback), _IvType);
    return;
  }
  if (_callback) _callback();
}

void PLVSDKManager::ShowRewardAd(PLVRVPositionName _adPos, PLVBoolAction _rewardCallback,
                                 PLVAction _showFailedCallback, bool showSDKToast) {
  if (!mIsNoAllAD) {
    // Sent before each show call, so the choice made for an earlier ad does not carry over to this
    // one.
    Sdk().SetShowSDKToast(showSDKToast);
    Sdk().ShowRewardAd(_adPos, std::move(_rewardCallback),
                                 std::move(_showFailedCallback));
    return;
  }
  // With all ads off the reward is granted without an ad: true is reported at once and
  // _showFailedCallback is not called.
  if (_rewardCallback) _rewardCallback(true);
}

void PLVSDKManager::ShowNative(const engine::RectTransform* pRect, const engine::Camera* pCam,
                               const std::string& pAdPos) {
  if (mIsNoAllAD || mIsRemoveAds) return;
  Sdk().ShowNativeAd(pRect, pCam, pAdPos);
}

// The readiness questions ignore both flags: with IsNoAllAD set, IsReadyRewardAd still gives the
// SDK's answer, although ShowRewardAd would grant the reward either way.
bool PLVSDKManager::IsReadyInterstitialAd() { return Sdk().IsReadyInterstitialAd(); }
bool PLVSDKManager::IsReadyRewardAd() { return Sdk().IsReadyRewardAd(); }
bool PLVSDKManager::IsReadyNativeAd() { return Sdk().IsReadyNativeAd(); }

void PLVSDKManager::ShowBanner(PLVBannerAlign _bannerAlign) {
  if (mIsNoAllAD || mIsRemoveAds) return;
  Sdk().ShowBanner(_bannerAlign);
}

// Must stay free of the flag test that ShowBanner has: the two setters call it after setting their
// flag, and a test here would leave the banner up.
void PLVSDKManager::HideBanner() { Sdk().HideBanner(); }
void PLVSDKManager::RemoveNative() { Sdk().RemoveNativeAd(); }

void PLVSDKManager::LogEvent(const std::string& _eventSort) {
  Sdk().LogEvent(_eventSort);
}
void PLVSDKManager::LogEvent(const std::string& _eventSort, const std::string& _key,
                             const std::string& _value) {
  Sdk().LogEvent(_eventSort, _key, _value);
}
void PLVSDKManager::LogEvent(const std::string& _eventSort, const std::string& _key01,
                             const std::string& _value01, const std::string& _key02,
                             const std::string& _value02) {
  Sdk().LogEvent(_eventSort, _key01, _value01, _key02, _value02);
}
void PLVSDKManager::LogEvent(const std::string& _eventSort, const StringMap& _eventDic) {
  Sdk().LogEvent(_eventSort, _eventDic);
}

void PLVSDKManager::LevelStart(int _level) { LevelStart(std::to_string(_level)); }
void PLVSDKManager::LevelStart(const std::string& _level) { Sdk().LevelStart(_level); }

bool PLVSDKManager::LevelEnd(int _level, StageResult _stageResult) {
  // The text overload does the counting, so a success raises the pass count once, not twice.
  LevelEnd(std::to_string(_level), _stageResult);
  return true;
}

bool PLVSDKManager::LevelEnd(const std::string& _level, StageResult _stageResult) {
  Sdk().LevelEnd(_level, _stageResult);
  // With a stored count of 4, StageSucc leaves 5, while StageFail, StageRetry and StageBack leave
  // 4.
  if (_stageResult == StageResult::StageSucc) mPassCount(mPassCount() + 1);
  return true;
}

// Returns true only when this call asks for the review. With one login the level must equal
// FirstLoginPopLevel, with two or more OtherLoginPopLevel; a count of 0 fits neither. A level that
// does not match leaves the mark unset, so a later call can still succeed.
bool PLVSDKManager::CheckReviewPop(int pLevel) {
  if (mHasPoppedReview()) return false;
  const int logins = mLoginCount();
  if (logins == 1 && pLevel == StaticOtherConfig::FirstLoginPopLevel) {
    engine::Log::Info("pop first review");
  } else if (logins >= 2 && pLevel == StaticOtherConfig::OtherLoginPopLevel) {
    engine::Log::Info("pop other review");
  } else {
    return false;
  }
  // Stored before Review(), so that a check made while that call runs finds the mark and returns
  // false.
  mHasPoppedReview(true);
  Review();
  return true;
}

void PLVSDKManager::LogRewardAdBtnShow(const std::string& _pos) {
  Sdk().LogRewardAdBtnShow(_pos);
}

void PLVSDKManager::LogTrackingEvent(TrackingEventType) {}

std::string PLVSDKManager::GetConfigStr(PLVParamKey _key) {
  return Sdk().GetConfigStr(KeyText(_key));
}
int PLVSDKManager::GetConfigInt(PLVParamKey _key) {
  return Sdk().GetConfigInt(KeyText(_key));
}
bool PLVSDKManager::GetConfigBool(PLVParamKey _key) {
  return Sdk().GetConfigBool(KeyText(_key));
}

void PLVSDKManager::Review() { Sdk().Review(); }
void PLVSDKManager::OpenMoreGame() { Sdk().OpenMoreGame(); }
bool PLVSDKManager::showPictureCross() { return Sdk().showPictureCross(); }
void PLVSDKManager::removePictureCross() { Sdk().removePictureCross(); }
bool PLVSDKManager::showMoreGameIcon() { return Sdk().showMoreGameIcon(); }
void PLVSDKManager::removeMoreGameIcon() { Sdk().removeMoreGameIcon(); }
void PLVSDKManager::OpenUrlByBrowser(const std::string& _url) {
  Sdk().OpenUrlByBrowser(_url);
}
void PLVSDKManager::OpenPolicyPop() { Sdk().OpenPolicyPop(); }
void PLVSDKManager::Shake(int _shakeType, float _intensity) {
  Sdk().Shake(_shakeType, _intensity);
}
bool PLVSDKManager::IsDebugMode() { return Sdk().IsDebugMode(); }
void PLVSDKManager::SetSegment(SegmentType type) { Sdk().SetSegment(type); }
PLVSDKManager::StringMap PLVSDKManager::GetIAPProductList() {
  return Sdk().GetIAPProductList();
}
void PLVSDKManager::Share(const std::string& shareText) { Sdk().ShareTxt(shareText); }
void PLVSDKManager::RegistAPNS() { Sdk().RegistAPNS(); }
void PLVSDKManager::RegistNotification(const std::string& notiId, const std::string& body,
                                       const std::string& fireDate, int badge,
                                       const std::string& title, const std::string& subTitle) {
  Sdk().RegistNotification(notiId, body, fireDate, badge, title, subTitle);
}
void PLVSDKManager::RemoveAllNotifications() { Sdk().RemoveAllNotifications(); }
void PLVSDKManager::RemoveNotification(const std::string& notiId) {
  Sdk().RemoveNotification(notiId);
}
void PLVSDKManager::Toast(const std::string& text) { Sdk().Toast(text); }
void PLVSDKManager::SetUserSourceListener(PLVUserSourceAction _userSourceAction) {
  Sdk().SetUserSourceListener(std::move(_userSourceAction));
}
void PLVSDKManager::SetUserSourceListener(PLVUserSourceCampaignAction _userSourceAction) {
  Sdk().SetUserSourceListener(std::move(_userSourceAction));
}
void PLVSDKManager::SetPLVCommonCallback(PLVCommonCallbackAction _commonCallbackAction) {
  Sdk().SetPLVCommonCallback(std::move(_commonCallbackAction));
}
void PLVSDKManager::SetFunctionSwitchListener(const std::vector<FunctionType>& _functionKeys,
                                              PLVFunctionSwitchAction _functionSwitchCallback) {
  Sdk().SetFunctionSwitchListener(_functionKeys, std::move(_functionSwitchCallback));
}

// Hands back the previous implementation, which is null when none had been made yet. Neither
// isInit nor the listeners are carried over to the new one: once InitSDK has run, calling it again
// returns early and does not reach the replacement.
std::unique_ptr<IPLVSDK> PLVSDKManager::ReplaceSDKInterface(std::unique_ptr<IPLVSDK> sdk) {
  if (!sdk) sdk = std::make_unique<PLVSDKNative>();  // the facade always has an implementation
  // After the swap `sdk` holds the old object, so the return passes its ownership to the caller
  // instead of destroying it here.
  std::swap(sdk, m_sdkInterface);
  return sdk;
}

}  // namespace Palvo
