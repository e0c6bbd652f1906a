/*
 * A compile-time table pairs each PLVJavaMethod value with the Java name and JNI descriptor needed
 * to look the method up. SpecOf uses the enumerator's number as the row index, so the enumeration
 * and the table must keep the same order, which a static_assert checks. A new method needs an
 * enumerator before Count and a row at the same position.
 */
#pragma once
// Every instance method of the SDK's Java object that the Android bridge calls, with its JNI
// signature. The bridge resolves them all once, when it is created, so no call looks a method
// up by name.
#include <array>
#include <cstddef>
#include <string_view>

namespace Palvo {

enum class PLVJavaMethod : std::size_t {
  init,
  getChannel,
  purchasedRemoveAds,
  setKinroSDKVersion,
  hideNative,
  isNativeReady,
  // The descriptor takes one string and then four floats, so the arguments must be passed in that
  // order.
  showNative,
  showBannerAd,
  hideBannerAd,
  showInterstitialAd,
  // Java overloads share one name, here showInterstitialAd, and JNI tells them apart by
  // descriptor. Each overload therefore has its own enumerator, while the name column repeats.
  showInterstitialAdAtPosition,
  showRewardAd,
  setShowSDKRewardTips,
  // Also looked up as showRewardAd; the trailing HashMap separates it from the string and int
  // form.
  showRewardAdWithEvent,
  showVideoAd,
  isBannerAdReady,
  isInterstitialAdReady,
  isRewardAdReady,
  isVideoAdReady,
  setBannerAdCallback,
  // The table's name string has this same spelling, and a JNI lookup matches names exactly, so the
  // string cannot be respelled on the C++ side alone.
  setInterstitalAdCallback,
  // Takes an IPLVRewardADCallback, unlike the banner, interstitial and video setters, which take
  // an IPLVAdCallback.
  setRewardAdCallback,
  setVideoAdCallback,
  loadInterstitialAD,
  loadRewardAD,
  loadVideoAD,
  onEvent,
  // The onEvent overloads differ by parameter count or type: one string, three strings, five
  // strings, or a string and a HashMap.
  onEventWithPair,
  onEventWithTwoPairs,
  onEventWithMap,
  levelStart,
  levelEnd,
  LogTrackingEvent,
  // In the three getConfig rows the second parameter has the same type as the result: int, String
  // or boolean.
  getConfigInt,
  getConfigString,
  getConfigBool,
  review,
  openPrivacy,
  openAgreement,
  openPrivacyDialog,
  moreGames,
  // The parameter is a Java long (J), so the argument must be a 64-bit integer; a 32-bit one would
  // fill the wrong jvalue member.
  shake,
  cancelShake,
  dialogTips,
  openUrlBrowser,
  openWebUrl,
  pushMsg,
  setEnableLog,
  localShareTxt,
  showPictureCross,
  removePictureCross,
  showMoreGameIcon,
  removeMoreGameIcon,
  // The int is the fourth of six parameters, with strings on both sides of it.
  registNotification,
  removeAllNotifications,
  removeNotification,
  setPlvCallback,
  getUserSource,
  // Shares the Java name getUserSource; only the callback interface in the descriptor differs.
  getUserSourceWithType,
  setGameSwitchListener,
  // Not a method: it sizes the table, so it must stay last and must not be passed to SpecOf.
  Count
};

// The id is stored only to let the order check compare a row with its index. Both views refer to
// string literals, whose terminating null makes data() usable as a C string for JNI; a view into a
// longer string would lose that.
struct PLVJavaMethodSpec {
  PLVJavaMethod id;
  std::string_view name;       // the Java method's name
  std::string_view signature;  // its JNI descriptor
};

// Adjacent literals merge, so "(" PLV_S "I)V" becomes "(Ljava/lang/String;I)V".
#define PLV_S "Ljava/lang/String;"
// Only a package prefix: each use must append the interface name and the closing semicolon.
#define PLV_IDAL "Lcom/palvo/plv/idal/"

/// Indexed by PLVJavaMethod.
inline constexpr std::array<PLVJavaMethodSpec, static_cast<std::size_t>(PLVJavaMethod::Count)>
    kPLVJavaMethods = {{
        {PLVJavaMethod::init, "init", "(" PLV_IDAL "IPLVProxyCallback;)V"},
        {PLVJavaMethod::getChannel, "getChannel", "()" PLV_S},
        {PLVJavaMethod::purchasedRemoveAds, "purchasedRemoveAds", "()V"},
        {PLVJavaMethod::setKinroSDKVersion, "setKinroSDKVersion", "(" PLV_S PLV_S ")V"},
        {PLVJavaMethod::hideNative, "hideNative", "()V"},
        {PLVJavaMethod::isNativeReady, "isNativeReady", "()Z"},
        {PLVJavaMethod::showNative, "showNative", "(" PLV_S "FFFF)V"},
        {PLVJavaMethod::showBannerAd, "showBannerAd", "(I)V"},
        {PLVJavaMethod::hideBannerAd, "hideBannerAd", "()V"},
        {PLVJavaMethod::showInterstitialAd, "showInterstitialAd", "()V"},
        {PLVJavaMethod::showInterstitialAdAtPosition, "showInterstitialAd", "(" PLV_S "I)V"},
        {PLVJavaMethod::showRewardAd, "showRewardAd", "(" PLV_S "I)V"},
        {PLVJavaMethod::setShowSDKRewardTips, "setShowSDKRewardTips", "(Z)V"},
        {PLVJavaMethod::showRewardAdWithEvent, "showRewardAd", "(" PLV_S "ILjava/util/HashMap;)V"},
        {PLVJavaMethod::showVideoAd, "showVideoAd", "(" PLV_S "I)V"},
        {PLVJavaMethod::isBannerAdReady, "isBannerAdReady", "()Z"},
        {PLVJavaMethod::isInterstitialAdReady, "isInterstitialAdReady", "()Z"},
        {PLVJavaMethod::isRewardAdReady, "isRewardAdReady", "()Z"},
        {PLVJavaMethod::isVideoAdReady, "isVideoAdReady", "()Z"},
        {PLVJavaMethod::setBannerAdCallback, "setBannerAdCallback", "(" PLV_IDAL "IPLVAdCallback;)V"},
        {PLVJavaMethod::setInterstitalAdCallback, "setInterstitalAdCallback",
         "(" PLV_IDAL "IPLVAdCallback;)V"},
        {PLVJavaMethod::setRewardAdCallback, "setRewardAdCallback",
         "(" PLV_IDAL "IPLVRewardADCallback;)V"},
        {PLVJavaMethod::setVideoAdCallback, "setVideoAdCallback", "(" PLV_IDAL "IPLVAdCallback;)V"},
        {PLVJavaMethod::loadInterstitialAD, "loadInterstitialAD", "()V"},
        {PLVJavaMethod::loadRewardAD, "loadRewardAD", "()V"},
        {PLVJavaMethod::loadVideoAD, "loadVideoAD", "()V"},
        {PLVJavaMethod::onEvent, "onEvent", "(" PLV_S ")V"},
        {PLVJavaMethod::onEventWithPair, "onEvent", "(" PLV_S PLV_S PLV_S ")V"},
        {PLVJavaMethod::onEventWithTwoPairs, "onEvent", "(" PLV_S PLV_S PLV_S PLV_S PLV_S ")V"},
        {PLVJavaMethod::onEventWithMap, "onEvent", "(" PLV_S "Ljava/util/HashMap;)V"},
        {PLVJavaMethod::levelStart, "levelStart", "(" PLV_S ")V"},
        {PLVJavaMethod::levelEnd, "levelEnd", "(" PLV_S "I)V"},
        {PLVJavaMethod::LogTrackingEvent, "LogTrackingEvent", "(I)V"},
        {PLVJavaMethod::getConfigInt, "getConfigInt", "(" PLV_S "I)I"},
        {PLVJavaMethod::getConfigString, "getConfigString", "(" PLV_S PLV_S ")" PLV_S},
        {PLVJavaMethod::getConfigBool, "getConfigBool", "(" PLV_S "Z)Z"},
        {PLVJavaMethod::review, "review", "()V"},
        {PLVJavaMethod::openPrivacy, "openPrivacy", "()V"},
        {PLVJavaMethod::openAgreement, "openAgreement", "()V"},
        {PLVJavaMethod::openPrivacyDialog, "openPrivacyDialog", "()V"},
        {PLVJavaMethod::moreGames, "moreGames", "()V"},
        {PLVJavaMethod::shake, "shake", "(J)V"},
        {PLVJavaMethod::cancelShake, "cancelShake", "()V"},
        {PLVJavaMethod::dialogTips, "dialogTips", "(" PLV_S ")V"},
        {PLVJavaMethod::openUrlBrowser, "openUrlBrowser", "(" PLV_S ")V"},
        {PLVJavaMethod::openWebUrl, "openWebUrl", "(" PLV_S ")V"},
        {PLVJavaMethod::pushMsg, "pushMsg", "()V"},
        {PLVJavaMethod::setEnableLog, "setEnableLog", "(Z)V"},
        {PLVJavaMethod::localShareTxt, "localShareTxt", "(" PLV_S ")V"},
        {PLVJavaMethod::showPictureCross, "showPictureCross", "()Z"},
        {PLVJavaMethod::removePictureCross, "removePictureCross", "()V"},
        {PLVJavaMethod::showMoreGameIcon, "showMoreGameIcon", "()Z"},
        {PLVJavaMethod::removeMoreGameIcon, "removeMoreGameIcon", "()V"},
        {PLVJavaMethod::registNotification, "registNotification",
         "(" PLV_S PLV_S PLV_S "I" PLV_S PLV_S ")V"},
        {PLVJavaMethod::removeAllNotifications, "removeAllNotifications", "()V"},
        {PLVJavaMethod::removeNotification, "removeNotification", "(" PLV_S ")V"},
        {PLVJavaMethod::setPlvCallback, "setPlvCallback", "(" PLV_IDAL "PLVCalllback;)V"},
        {PLVJavaMethod::getUserSource, "getUserSource", "(" PLV_IDAL "UserSourceCallback;)V"},
        {PLVJavaMethod::getUserSourceWithType, "getUserSource",
         "(" PLV_IDAL "UserSourceCallbackWithType;)V"},
        {PLVJavaMethod::setGameSwitchListener, "setGameSwitchListener",
         "(" PLV_S PLV_IDAL "GameFunctionSwitchCallback;)V"},
    }};

#undef PLV_S
#undef PLV_IDAL

constexpr const PLVJavaMethodSpec& SpecOf(PLVJavaMethod method) {
  // The index is not range-checked at run time. The reference points into the static table and
  // stays valid for the whole program.
  return kPLVJavaMethods[static_cast<std::size_t>(method)];
}

// The table is indexed by the enumeration: every row must sit at its own position.
constexpr bool PLVJavaMethodTableInOrder() {
  // If rows 1 and 2 were swapped, the loop would stop at i = 1, where the stored id is 2.
  for (std::size_t i = 0; i < kPLVJavaMethods.size(); ++i)
    if (static_cast<std::size_t>(kPLVJavaMethods[i].id) != i) return false;
  return true;
}
// A forgotten row fails as well: the array's last element is then zero-filled, and its id 0 does
// not match its index.
static_assert(PLVJavaMethodTableInOrder(), "kPLVJavaMethods rows out of order");

}  // namespace Palvo
