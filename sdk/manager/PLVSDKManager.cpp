#include "sdk/manager/PLVSDKManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/native/PLVSDKNative.h"
#include "sdk/util/StaticOtherConfig.h"

namespace Palvo {

namespace {

constexpr const char* kLoginCountKey = "mLoginCount";
constexpr const char* kPassCountKey = "mPassCount";
constexpr const char* kHasPoppedReviewKey = "mHasPoppedReview";

std::string KeyText(PLVParamKey key) { return ToString(key); }

}  // namespace

void PLVSDKManager::IsNoAllAD(bool value) {
  mIsNoAllAD = value;
  if (value) {
    PurchasedRemoveAds();
    HideBanner();
  }
}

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
  return engine::PlayerPrefs::GetInt(kHasPoppedReviewKey, 0) == 1;
}
void PLVSDKManager::mHasPoppedReview(bool value) {
  engine::PlayerPrefs::SetInt(kHasPoppedReviewKey, value ? 1 : 0);
}

void PLVSDKManager::OnInstanceCreate() {
  PLVSingleton::OnInstanceCreate();
  m_sdkInterface = std::make_unique<PLVSDKNative>();
}

void PLVSDKManager::InitSDK(PLVAction _initCallback) {
  if (isInit) return;
  // Marked before forwarding: an SDK that answers at once runs the callback inside this call,
  // and a callback that asks for initialisation again must find it done.
  isInit = true;
  m_sdkInterface->InitSDK(std::move(_initCallback));
  mLoginCount(mLoginCount() + 1);
  GetChannel();  // only for the channel line it logs
}

void PLVSDKManager::SetGameFocusListener(PLVBoolAction _gameFocusAction) {
  m_sdkInterface->SetGameFocusListener(std::move(_gameFocusAction));
}

void PLVSDKManager::SetRewardClickListener(PLVAction _clickCallback) {
  m_sdkInterface->SetRewardClickListener(std::move(_clickCallback));
}

AppChannel PLVSDKManager::GetChannel() { return m_sdkInterface->GetChannel(); }

void PLVSDKManager::SetLogEnable(bool _enable) {
  StaticOtherConfig::IsDebugLog = _enable;
  m_sdkInterface->SetLogEnable(_enable);
}

void PLVSDKManager::PurchasedRemoveAds() { m_sdkInterface->PurchasedRemoveAds(); }

void PLVSDKManager::ShowInterstitialAd(PLVIVAdPositionName _adPos, PLVAction _callback,
                                       IVADType _IvType) {
  if (!mIsNoAllAD && !mIsRemoveAds) {
    m_sdkInterface->ShowInterstitialAd(_adPos, std::move(_callback), _IvType);
    return;
  }
  if (_callback) _callback();
}

void PLVSDKManager::ShowRewardAd(PLVRVPositionName _adPos, PLVBoolAction _rewardCallback,
                                 PLVAction _showFailedCallback, bool showSDKToast) {
  if (!mIsNoAllAD) {
    m_sdkInterface->SetShowSDKToast(showSDKToast);
    m_sdkInterface->ShowRewardAd(_adPos, std::move(_rewardCallback),
                                 std::move(_showFailedCallback));
    return;
  }
  if (_rewardCallback) _rewardCallback(true);
}

void PLVSDKManager::ShowNative(const engine::RectTransform* pRect, const engine::Camera* pCam,
                               const std::string& pAdPos) {
  if (mIsNoAllAD || mIsRemoveAds) return;
  m_sdkInterface->ShowNativeAd(pRect, pCam, pAdPos);
}

bool PLVSDKManager::IsReadyInterstitialAd() { return m_sdkInterface->IsReadyInterstitialAd(); }
bool PLVSDKManager::IsReadyRewardAd() { return m_sdkInterface->IsReadyRewardAd(); }
bool PLVSDKManager::IsReadyNativeAd() { return m_sdkInterface->IsReadyNativeAd(); }

void PLVSDKManager::ShowBanner(PLVBannerAlign _bannerAlign) {
  if (mIsNoAllAD || mIsRemoveAds) return;
  m_sdkInterface->ShowBanner(_bannerAlign);
}

void PLVSDKManager::HideBanner() { m_sdkInterface->HideBanner(); }
void PLVSDKManager::RemoveNative() { m_sdkInterface->RemoveNativeAd(); }

void PLVSDKManager::LogEvent(const std::string& _eventSort) {
  m_sdkInterface->LogEvent(_eventSort);
}
void PLVSDKManager::LogEvent(const std::string& _eventSort, const std::string& _key,
                             const std::string& _value) {
  m_sdkInterface->LogEvent(_eventSort, _key, _value);
}
void PLVSDKManager::LogEvent(const std::string& _eventSort, const std::string& _key01,
                             const std::string& _value01, const std::string& _key02,
                             const std::string& _value02) {
  m_sdkInterface->LogEvent(_eventSort, _key01, _value01, _key02, _value02);
}
void PLVSDKManager::LogEvent(const std::string& _eventSort, const StringMap& _eventDic) {
  m_sdkInterface->LogEvent(_eventSort, _eventDic);
}

void PLVSDKManager::LevelStart(int _level) { LevelStart(std::to_string(_level)); }
void PLVSDKManager::LevelStart(const std::string& _level) { m_sdkInterface->LevelStart(_level); }

bool PLVSDKManager::LevelEnd(int _level, StageResult _stageResult) {
  LevelEnd(std::to_string(_level), _stageResult);
  return true;
}

bool PLVSDKManager::LevelEnd(const std::string& _level, StageResult _stageResult) {
  m_sdkInterface->LevelEnd(_level, _stageResult);
  if (_stageResult == StageResult::StageSucc) mPassCount(mPassCount() + 1);
  return true;
}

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
  mHasPoppedReview(true);
  Review();
  return true;
}

void PLVSDKManager::LogRewardAdBtnShow(const std::string& _pos) {
  m_sdkInterface->LogRewardAdBtnShow(_pos);
}

void PLVSDKManager::LogTrackingEvent(TrackingEventType) {}

std::string PLVSDKManager::GetConfigStr(PLVParamKey _key) {
  return m_sdkInterface->GetConfigStr(KeyText(_key));
}
int PLVSDKManager::GetConfigInt(PLVParamKey _key) {
  return m_sdkInterface->GetConfigInt(KeyText(_key));
}
bool PLVSDKManager::GetConfigBool(PLVParamKey _key) {
  return m_sdkInterface->GetConfigBool(KeyText(_key));
}

void PLVSDKManager::Review() { m_sdkInterface->Review(); }
void PLVSDKManager::OpenMoreGame() { m_sdkInterface->OpenMoreGame(); }
bool PLVSDKManager::showPictureCross() { return m_sdkInterface->showPictureCross(); }
void PLVSDKManager::removePictureCross() { m_sdkInterface->removePictureCross(); }
bool PLVSDKManager::showMoreGameIcon() { return m_sdkInterface->showMoreGameIcon(); }
void PLVSDKManager::removeMoreGameIcon() { m_sdkInterface->removeMoreGameIcon(); }
void PLVSDKManager::OpenUrlByBrowser(const std::string& _url) {
  m_sdkInterface->OpenUrlByBrowser(_url);
}
void PLVSDKManager::OpenPolicyPop() { m_sdkInterface->OpenPolicyPop(); }
void PLVSDKManager::Shake(int _shakeType, float _intensity) {
  m_sdkInterface->Shake(_shakeType, _intensity);
}
bool PLVSDKManager::IsDebugMode() { return m_sdkInterface->IsDebugMode(); }
void PLVSDKManager::SetSegment(SegmentType type) { m_sdkInterface->SetSegment(type); }
PLVSDKManager::StringMap PLVSDKManager::GetIAPProductList() {
  return m_sdkInterface->GetIAPProductList();
}
void PLVSDKManager::Share(const std::string& shareText) { m_sdkInterface->ShareTxt(shareText); }
void PLVSDKManager::RegistAPNS() { m_sdkInterface->RegistAPNS(); }
void PLVSDKManager::RegistNotification(const std::string& notiId, const std::string& body,
                                       const std::string& fireDate, int badge,
                                       const std::string& title, const std::string& subTitle) {
  m_sdkInterface->RegistNotification(notiId, body, fireDate, badge, title, subTitle);
}
void PLVSDKManager::RemoveAllNotifications() { m_sdkInterface->RemoveAllNotifications(); }
void PLVSDKManager::RemoveNotification(const std::string& notiId) {
  m_sdkInterface->RemoveNotification(notiId);
}
void PLVSDKManager::Toast(const std::string& text) { m_sdkInterface->Toast(text); }
void PLVSDKManager::SetUserSourceListener(PLVUserSourceAction _userSourceAction) {
  m_sdkInterface->SetUserSourceListener(std::move(_userSourceAction));
}
void PLVSDKManager::SetUserSourceListener(PLVUserSourceCampaignAction _userSourceAction) {
  m_sdkInterface->SetUserSourceListener(std::move(_userSourceAction));
}
void PLVSDKManager::SetPLVCommonCallback(PLVCommonCallbackAction _commonCallbackAction) {
  m_sdkInterface->SetPLVCommonCallback(std::move(_commonCallbackAction));
}
void PLVSDKManager::SetFunctionSwitchListener(const std::vector<FunctionType>& _functionKeys,
                                              PLVFunctionSwitchAction _functionSwitchCallback) {
  m_sdkInterface->SetFunctionSwitchListener(_functionKeys, std::move(_functionSwitchCallback));
}

std::unique_ptr<IPLVSDK> PLVSDKManager::ReplaceSDKInterface(std::unique_ptr<IPLVSDK> sdk) {
  if (!sdk) sdk = std::make_unique<PLVSDKNative>();  // the facade always has an implementation
  std::swap(sdk, m_sdkInterface);
  return sdk;
}

}  // namespace Palvo
