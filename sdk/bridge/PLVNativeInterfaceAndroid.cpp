/*
 * Carries the game's SDK operations to one Java object through method handles that the constructor
 * resolves and later calls look up by id. Plain operations convert their arguments and end in
 * SDKCall, which logs a failure and returns a default. Callback setters first wrap a C++ listener
 * as a Java proxy in ProxyObject, then pass it on through HandOver or SDKCall. Init registers its
 * listeners before it starts the SDK. Init, the interstitial shows and the rewarded shows turn a
 * failed call into a delivered outcome, so the game's answer comes either from Java or from here.
 */
#include "sdk/bridge/PLVNativeInterfaceAndroid.h"

#include <string>

#include "engine/core/Device.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaMap.h"
#include "engine/java/JavaProxy.h"
#include "sdk/bridge/PLVJavaArguments.h"
#include "sdk/bridge/PLVNativeAdProjection.h"
#include "sdk/enums/PLVEnums.h"
#include "sdk/proxy/AndroidBannerADPLVAdCallback.h"
#include "sdk/proxy/AndroidFunctionSwitchCalllback.h"
#include "sdk/proxy/AndroidInterADPLVAdCallback.h"
#include "sdk/proxy/AndroidPLVCommonCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllback.h"
#include "sdk/proxy/AndroidPLVUserSourceCalllbackWithCampaignName.h"
#include "sdk/proxy/AndroidProxyCallback.h"
#include "sdk/proxy/AndroidRewardADPLVAdCallback.h"
#include "sdk/proxy/PLVProxyDelivery.h"
#include "sdk/proxy/PLVRequestOutcome.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

namespace {

using M = PLVJavaMethod;

// The signature takes no arguments and names PLVProxyJava as the return type. It must stay in step
// with kJavaClass, since the lookup uses the one and the call uses the other.
engine::JObject ObtainSdkObject() {
  const engine::JClass sdkClass = engine::JClass::Find(PLVNativeInterfaceAndroid::kJavaClass);
  return sdkClass.CallStatic<engine::JObject>("getInstance", "()Lcom/palvo/plv/PLVProxyJava;");
}

std::string Describe(PLVJavaMethod method) {
  const PLVJavaMethodSpec& spec = SpecOf(method);
  return "PLVProxyJava." + std::string(spec.name) + std::string(spec.signature);
}

// Java receives enum arguments as plain ints, so the numeric values of the enumerators are part of
// the contract with the Java side: renumbering one changes what Java sees.
std::int32_t ValueOf(auto enumValue) { return static_cast<std::int32_t>(enumValue); }

}  // namespace

// Delegates so that both constructors share the null check and the method lookup. ObtainSdkObject
// runs first, so its exception leaves before any member exists.
PLVNativeInterfaceAndroid::PLVNativeInterfaceAndroid()
    : PLVNativeInterfaceAndroid(ObtainSdkObject()) {}

PLVNativeInterfaceAndroid::PLVNativeInterfaceAndroid(engine::JObject sdkObject)
    : jo(std::move(sdkObject)) {
  // Tests the member because the parameter has been moved from. Throwing here means that a
  // constructed bridge starts with a non-null object, which SDKCall uses without checking again.
  if (!jo) throw engine::JavaException("the SDK's Java object is null");
  KinroSDKVersion = "3.0.1";
  // The methods are looked up on the object's own class, not on kJavaClass, so an object of
  // another class with matching methods works too. Each handle is stored at the index of its id,
  // where SDKCall and HasMethod read it.
  const engine::JClass sdkClass = jo.Class();
  // A method this SDK version lacks is reported when it is called, not here.
  for (const PLVJavaMethodSpec& spec : kPLVJavaMethods)
    methods_[static_cast<std::size_t>(spec.id)] = engine::JMethod::TryResolve(
        sdkClass, spec.name, spec.signature, engine::JavaFailures::CallerReports);
}

bool PLVNativeInterfaceAndroid::HasMethod(PLVJavaMethod method) const {
  return static_cast<bool>(methods_[static_cast<std::size_t>(method)]);
}

void PLVNativeInterfaceAndroid::ReportMissing(PLVJavaMethod method) {
  PLVDebugger::LogError(Describe(method) + " is not available");
}

// Every failure of a call is written in one form: "[Error] <method> failed: <why>". A Java
// exception's <why> is its description with its stack frames (the handles leave it unlogged).
void PLVNativeInterfaceAndroid::ReportFailure(PLVJavaMethod method, const char* what) {
  PLVDebugger::LogError(Describe(method) + " failed: " + what);
}

// Keeps two kinds of nothing apart: an engaged optional with an empty handle means the caller
// passed null and Java gets null, while nullopt means the proxy could not be built and Java must
// not be called.
std::optional<engine::JObject> PLVNativeInterfaceAndroid::ProxyObject(
    std::shared_ptr<engine::JavaInterface> proxy, PLVJavaMethod method) {
  if (!proxy) return engine::JObject();
  try {
    return engine::MakeJavaProxy(std::move(proxy));
  } catch (const std::exception& e) {
    ReportFailure(method, e.what());
    return std::nullopt;
  }
}

bool PLVNativeInterfaceAndroid::HandOver(PLVJavaMethod method,
                                         std::shared_ptr<engine::JavaInterface> proxy) {
  const std::optional<engine::JObject> object = ProxyObject(std::move(proxy), method);
  // The optional is tested, not the handle inside it. For a null proxy it is engaged, so Java is
  // called with null and the result is true if that call returns. A proxy that could not be built
  // gives false without a Java call.
  return object && SDKCall(method, *object);
}

// --- initialisation ---------------------------------------------------------------------------

void PLVNativeInterfaceAndroid::Init(std::function<void()> _initCallback) {
  PLVDebugger::LogDebug("init ----- 00");
  // The base takes the game's action first, because the last step below can already lead to it:
  // DeliverInitEnded runs it when the init call fails.
  PLVNativeInterface::Init(std::move(_initCallback));
  PLVDebugger::LogDebug("init ----- 01");
  // The listeners go in before M::init so that an event raised while the SDK starts has somewhere
  // to go. A registration that fails is logged and the sequence continues; only the last hand-over
  // decides whether init is ended from here.
  SetBannerAdCallback(std::make_shared<AndroidBannerADPLVAdCallback>());
  PLVDebugger::LogDebug("init ----- 01 ------- a");
  setInterstitalAdCallback(std::make_shared<AndroidInterADPLVAdCallback>());
  PLVDebugger::LogDebug("init ----- 01 ------- b");
  SetRewardAdCallback(std::make_shared<AndroidRewardADPLVAdCallback>());
  PLVDebugger::LogDebug("init ----- 01 ------- c");
  SetSDKCommonCallback(std::make_shared<AndroidPLVCommonCalllback>());
  PLVDebugger::LogDebug("init ----- 01 ------- d");
  // An init the Java side never received has ended all the same, unsuccessfully: the game's
  // init action runs, as it would after the SDK's own onInitFail.
  if (!HandOver(M::init, std::make_shared<AndroidProxyCallback>())) DeliverInitEnded("init");
  PLVDebugger::LogDebug("init ----- 02");
}

// --- plain calls ------------------------------------------------------------------------------

std::string PLVNativeInterfaceAndroid::GetChannel() { return SDKCall<std::string>(M::getChannel); }

void PLVNativeInterfaceAndroid::PurchasedRemoveAds() { SDKCall(M::purchasedRemoveAds); }

void PLVNativeInterfaceAndroid::SetKinroSDKVersion(const std::string& sdkVersion) {
  SDKCall(M::setKinroSDKVersion, "KinroSDK", sdkVersion);
}

void PLVNativeInterfaceAndroid::RemoveNativeAd() { SDKCall(M::hideNative); }

// False covers both a Java answer of not ready and a call that failed; only the error log tells
// them apart. The other readiness queries behave the same way.
bool PLVNativeInterfaceAndroid::IsReadyNativeAd() { return SDKCall<bool>(M::isNativeReady); }

void PLVNativeInterfaceAndroid::ShowNativeAd(const engine::RectTransform* pRect,
                                             const engine::Camera* pCam,
                                             const std::string& pAdPos) {
  // Projection comes before the Java call because Java gets plain numbers, not engine objects.
  // Without a rectangle the failure is logged against showNative and Java is not called.
  const std::optional<NativeAdRect> rect = ProjectNativeAdRect(pRect, pCam);
  if (!rect) {
    ReportFailure(M::showNative, "no rectangle to place the advertisement in");
    return;
  }
  SDKCall(M::showNative, pAdPos, rect->left, rect->top, rect->width, rect->height);
}

void PLVNativeInterfaceAndroid::showBannerAd(PLVBannerAlign _pos) {
  SDKCall(M::showBannerAd, BannerPositionArgument(_pos));
}

void PLVNativeInterfaceAndroid::hideBannerAd() { SDKCall(M::hideBannerAd); }

// A show call that fails ends its request with the failure outcome, as the SDK's own
// onShowFail would, so the game never waits for an answer that cannot come.

void PLVNativeInterfaceAndroid::showInterstitialAd() {
  // True means only that the Java call returned without an exception, not that anything was shown.
  // The outcome then has to arrive through the interstitial callback; on false, it is delivered
  // here.
  if (!SDKCall(M::showInterstitialAd)) DeliverInterstitialDone("showInterstitialAd");
}

void PLVNativeInterfaceAndroid::showInterstitialAd(const std::string& _adPos, IVADType _IvType) {
  if (!SDKCall(M::showInterstitialAdAtPosition, _adPos, ValueOf(_IvType)))
    DeliverInterstitialDone("showInterstitialAd");
}

void PLVNativeInterfaceAndroid::showRewardAd(const std::string& _adPos, int _itemCount) {
  if (!SDKCall(M::showRewardAd, _adPos, static_cast<std::int32_t>(_itemCount)))
    DeliverRewardShowFailed("showRewardAd");
}

void PLVNativeInterfaceAndroid::SetShowSDKToast(bool _useSDKToast) {
  SDKCall(M::setShowSDKRewardTips, _useSDKToast);
}

void PLVNativeInterfaceAndroid::showRewardAd(const std::string& _adPos, int _itemCount,
                                             const StringMap& _extraEvent) {
  // A C++ map cannot be handed to Java as it is: it becomes a HashMap like onEvent's.
  try {
    // Building the map happens outside SDKCall and can throw, hence the separate try block. The
    // local handle keeps the map alive until the call has returned.
    const engine::JObject map = engine::NewJavaHashMap(_extraEvent);
    // Success leaves at once. A false result and an exception from building the map both fall
    // through to the single delivery at the end, so a failed request ends once.
    if (SDKCall(M::showRewardAdWithEvent, _adPos, static_cast<std::int32_t>(_itemCount), map))
      return;
  } catch (const std::exception& e) {
    ReportFailure(M::showRewardAdWithEvent, e.what());
  }
  DeliverRewardShowFailed("showRewardAd");
}

void PLVNativeInterfaceAndroid::showVideoAd(const std::string& _adPos, int _itemCount) {
  SDKCall(M::showVideoAd, _adPos, static_cast<std::int32_t>(_itemCount));
}

bool PLVNativeInterfaceAndroid::isBannerAdReady() { return SDKCall<bool>(M::isBannerAdReady); }

bool PLVNativeInterfaceAndroid::isInterstitialAdReady() {
  return SDKCall<bool>(M::isInterstitialAdReady);
}

bool PLVNativeInterfaceAndroid::isRewardAdReady() { return SDKCall<bool>(M::isRewardAdReady); }

bool PLVNativeInterfaceAndroid::isVideoAdReady() { return SDKCall<bool>(M::isVideoAdReady); }

// --- callback proxies -------------------------------------------------------------------------

void PLVNativeInterfaceAndroid::SetBannerAdCallback(
    std::shared_ptr<AndroidBannerADPLVAdCallback> _bannerCallback) {
  // The result of HandOver is dropped in these setters: a failure is already logged and no request
  // waits for an answer.
  HandOver(M::setBannerAdCallback, std::move(_bannerCallback));
}

void PLVNativeInterfaceAndroid::setInterstitalAdCallback(
    std::shared_ptr<AndroidInterADPLVAdCallback> _interCallback) {
  HandOver(M::setInterstitalAdCallback, std::move(_interCallback));
}

void PLVNativeInterfaceAndroid::SetRewardAdCallback(
    std::shared_ptr<AndroidRewardADPLVAdCallback> _rewardCallback) {
  HandOver(M::setRewardAdCallback, std::move(_rewardCallback));
}

void PLVNativeInterfaceAndroid::setVideoAdCallback(
    std::shared_ptr<AndroidInterADPLVAdCallback> _videoCallback) {
  HandOver(M::setVideoAdCallback, std::move(_videoCallback));
}

void PLVNativeInterfaceAndroid::SetSDKCommonCallback(
    std::shared_ptr<AndroidPLVCommonCalllback> _commonCallback) {
  HandOver(M::setPlvCallback, std::move(_commonCallback));
}

void PLVNativeInterfaceAndroid::SetUserSourceCallback(
    std::shared_ptr<AndroidPLVUserSourceCalllback> _userSourceCallback) {
  // The type of the callback selects the overload and with it the Java method. A bare nullptr fits
  // both overloads and does not compile; a typed null pointer is needed.
  HandOver(M::getUserSource, std::move(_userSourceCallback));
}

void PLVNativeInterfaceAndroid::SetUserSourceCallback(
    std::shared_ptr<AndroidPLVUserSourceCalllbackWithCampaignName> _userSourceCallback) {
  HandOver(M::getUserSourceWithType, std::move(_userSourceCallback));
}

void PLVNativeInterfaceAndroid::SetFunctionSwitchCalllback(
    const std::vector<FunctionType>& _functionKeys,
    std::shared_ptr<AndroidFunctionSwitchCalllback> _functionSwitchCalllback) {
  // HandOver passes the proxy as the sole argument, so this two-argument call uses ProxyObject
  // directly and follows the same rule: a null listener still reaches Java as null, and a proxy
  // that cannot be built cancels the call.
  const std::optional<engine::JObject> proxy =
      ProxyObject(std::move(_functionSwitchCalllback), M::setGameSwitchListener);
  if (proxy) SDKCall(M::setGameSwitchListener, JoinFunctionKeys(_functionKeys), *proxy);
}

// --- loading, events, levels ------------------------------------------------------------------

void PLVNativeInterfaceAndroid::loadInterstitialAD() { SDKCall(M::loadInterstitialAD); }

void PLVNativeInterfaceAndroid::loadRewardAD() { SDKCall(M::loadRewardAD); }

void PLVNativeInterfaceAndroid::loadVideoAD() { SDKCall(M::loadVideoAD); }

void PLVNativeInterfaceAndroid::onEvent(const std::string& _eventName) {
  // The onEvent overloads use four Java method ids, one for each parameter list, because the
  // arguments are checked against the signature of the id.
  SDKCall(M::onEvent, _eventName);
}

void PLVNativeInterfaceAndroid::onEvent(const std::string& _eventName, const std::string& _key01,
                                        const std::string& _value01) {
  SDKCall(M::onEventWithPair, _eventName, _key01, _value01);
}

void PLVNativeInterfaceAndroid::onEvent(const std::string& _eventName, const std::string& _key01,
                                        const std::string& _value01, const std::string& _key02,
                                        const std::string& _value02) {
  SDKCall(M::onEventWithTwoPairs, _eventName, _key01, _value01, _key02, _value02);
}

void PLVNativeInterfaceAndroid::onEvent(const std::string& _eventName,
                                        const StringMap& _keyValues) {
  try {
    // Guarded like the rewarded show with extra events, but a failure ends in the log, since no
    // request is waiting on an event.
    const engine::JObject map = engine::NewJavaHashMap(_keyValues);
    SDKCall(M::onEventWithMap, _eventName, map);
  } catch (const std::exception& e) {
    ReportFailure(M::onEventWithMap, e.what());
  }
}

void PLVNativeInterfaceAndroid::LevelStart(const std::string& _levelId) {
  SDKCall(M::levelStart, _levelId);
}

void PLVNativeInterfaceAndroid::LevelEnd(const std::string& _levelId, StageResult _stageResult) {
  SDKCall(M::levelEnd, _levelId, ValueOf(_stageResult));
}

void PLVNativeInterfaceAndroid::LogTrackingEvent(TrackingEventType _eventType) {
  SDKCall(M::LogTrackingEvent, ValueOf(_eventType));
}

// --- online parameters ------------------------------------------------------------------------

int PLVNativeInterfaceAndroid::GetConfigInt(const std::string& _key, int _default) {
  PLVDebugger::LogDebug("int _key : " + _key + " , _default : " + std::to_string(_default));
  // The default travels to Java with the key. If the call itself fails, the result is SDKCall's
  // own 0 and not _default: with a _default of 3, a call that throws returns 0.
  return SDKCall<std::int32_t>(M::getConfigInt, _key, static_cast<std::int32_t>(_default));
}

std::string PLVNativeInterfaceAndroid::GetConfigString(const std::string& _key,
                                                       const std::string& _default) {
  PLVDebugger::LogDebug("string _key : " + _key + " , _default : " + _default);
  return SDKCall<std::string>(M::getConfigString, _key, _default);
}

bool PLVNativeInterfaceAndroid::GetConfigBool(const std::string& _key, bool _default) {
  PLVDebugger::LogDebug("bool _key : " + _key + " , _default : " + std::string(BoolText(_default)));
  // False may be Java's answer or a failed call, so a true default does not survive a failure.
  return SDKCall<bool>(M::getConfigBool, _key, _default);
}

// --- pages, device, notifications -------------------------------------------------------------

void PLVNativeInterfaceAndroid::Review() { SDKCall(M::review); }

void PLVNativeInterfaceAndroid::OpenPrivacyURL() { SDKCall(M::openPrivacy); }

void PLVNativeInterfaceAndroid::OpenUserTermURL() { SDKCall(M::openAgreement); }

void PLVNativeInterfaceAndroid::OpenPolicyPop() { SDKCall(M::openPrivacyDialog); }

void PLVNativeInterfaceAndroid::OpenMoreGame() { SDKCall(M::moreGames); }

bool PLVNativeInterfaceAndroid::IsDebugMode() { return false; }

void PLVNativeInterfaceAndroid::SetSegment(SegmentType) {}

PLVNativeInterface::StringMap PLVNativeInterfaceAndroid::GetIAPProductList() { return {}; }

void PLVNativeInterfaceAndroid::shake(int _shakeType, float _intensity) {
  // The Java method takes a single argument, so type and intensity are combined into one value
  // first.
  SDKCall(M::shake, ShakeVibrationValue(_shakeType, _intensity));
}

void PLVNativeInterfaceAndroid::cancelShake() { SDKCall(M::cancelShake); }

void PLVNativeInterfaceAndroid::dialogTips(const std::string& _titleStr, const std::string&) {
  SDKCall(M::dialogTips, _titleStr);
}

void PLVNativeInterfaceAndroid::openUrlBrowser(const std::string& _url) {
  SDKCall(M::openUrlBrowser, _url);
}

void PLVNativeInterfaceAndroid::openWebUrl(const std::string& _url) { SDKCall(M::openWebUrl, _url); }

void PLVNativeInterfaceAndroid::toast(const std::string& _content) {
  SDKCall(M::dialogTips, _content);
}

void PLVNativeInterfaceAndroid::pushMsg() { SDKCall(M::pushMsg); }

void PLVNativeInterfaceAndroid::SetLogEnable(bool _enable) { SDKCall(M::setEnableLog, _enable); }

void PLVNativeInterfaceAndroid::ShareTxt(const std::string& _shareTxt) {
  SDKCall(M::localShareTxt, _shareTxt);
}

void PLVNativeInterfaceAndroid::RegistAPNS() {}

bool PLVNativeInterfaceAndroid::showPictureCross() { return SDKCall<bool>(M::showPictureCross); }

void PLVNativeInterfaceAndroid::removePictureCross() { SDKCall(M::removePictureCross); }

bool PLVNativeInterfaceAndroid::showMoreGameIcon() { return SDKCall<bool>(M::showMoreGameIcon); }

void PLVNativeInterfaceAndroid::removeMoreGameIcon() { SDKCall(M::removeMoreGameIcon); }

void PLVNativeInterfaceAndroid::RegistNotification(const std::string& notiId,
                                                   const std::string& body,
                                                   const std::string& fireDate, int badge,
                                                   const std::string& title,
                                                   const std::string& subTitle) {
  // The five strings are told apart only by position. Swapping two of them would still pass the
  // argument check, so keep the order id, body, fire date, badge, title, subtitle.
  SDKCall(M::registNotification, notiId, body, fireDate, static_cast<std::int32_t>(badge), title,
          subTitle);
}

void PLVNativeInterfaceAndroid::RemoveAllNotifications() { SDKCall(M::removeAllNotifications); }

void PLVNativeInterfaceAndroid::RemoveNotification(const std::string& notiId) {
  SDKCall(M::removeNotification, notiId);
}

}  // namespace Palvo
