package com.palvo.plv;

import com.palvo.plv.idal.GameFunctionSwitchCallback;
import com.palvo.plv.idal.IPLVAdCallback;
import com.palvo.plv.idal.IPLVProxyCallback;
import com.palvo.plv.idal.IPLVRewardADCallback;
import com.palvo.plv.idal.PLVCalllback;
import com.palvo.plv.idal.UserSourceCallback;
import com.palvo.plv.idal.UserSourceCallbackWithType;
import java.util.HashMap;

/**
 * The SDK's entry object, as the game's native layer calls it. This build is the reference
 * implementation: it records every call and answers like a publisher SDK, on its own thread and
 * after a short delay, as {@link ScriptedSdk} is scripted.
 */
public final class PLVProxyJava {
  private static final PLVProxyJava instance = new PLVProxyJava();

  private PLVProxyJava() {}

  public static PLVProxyJava getInstance() {
    return instance;
  }

  private static void record(String method, Object... args) {
    ScriptedSdk.record(method, args);
  }

  // --- start-up and identity ----------------------------------------------------------------

  public void init(IPLVProxyCallback callback) {
    record("init", callback);
    ScriptedSdk.keep("init", callback);
    if (callback == null) return;
    ScriptedSdk.later(
        () -> {
          if (ScriptedSdk.text("init", "success").equals("fail")) {
            callback.onInitFail();
            return;
          }
          callback.onInitSuccess();
          PLVCalllback common = (PLVCalllback) ScriptedSdk.listener("common");
          String code = ScriptedSdk.text("common", "990001");
          if (common != null && !code.equals("none")) {
            common.onCall(Integer.parseInt(code.trim()), ScriptedSdk.text("commonMsg", ""));
          }
        });
  }

  public String getChannel() {
    record("getChannel");
    return ScriptedSdk.text("channel", "default");
  }

  public void setKinroSDKVersion(String tag, String version) {
    record("setKinroSDKVersion", tag, version);
  }

  public void purchasedRemoveAds() {
    record("purchasedRemoveAds");
  }

  public void setEnableLog(boolean enable) {
    record("setEnableLog", enable);
  }

  // --- advertisement callbacks --------------------------------------------------------------

  public void setBannerAdCallback(IPLVAdCallback callback) {
    record("setBannerAdCallback", callback);
    ScriptedSdk.keep("banner", callback);
  }

  public void setInterstitalAdCallback(IPLVAdCallback callback) {
    record("setInterstitalAdCallback", callback);
    ScriptedSdk.keep("interstitial", callback);
  }

  public void setRewardAdCallback(IPLVRewardADCallback callback) {
    record("setRewardAdCallback", callback);
    ScriptedSdk.keep("reward", callback);
  }

  public void setVideoAdCallback(IPLVAdCallback callback) {
    record("setVideoAdCallback", callback);
    ScriptedSdk.keep("video", callback);
  }

  // --- rewarded -----------------------------------------------------------------------------

  public void showRewardAd(String adPos, int itemCount) {
    record("showRewardAd", adPos, itemCount);
    answerReward(adPos);
  }

  public void showRewardAd(String adPos, int itemCount, HashMap<String, String> extraEvent) {
    record("showRewardAd", adPos, itemCount, extraEvent);
    answerReward(adPos);
  }

  private static void answerReward(String adPos) {
    IPLVRewardADCallback callback = (IPLVRewardADCallback) ScriptedSdk.listener("reward");
    if (callback == null) return;
    ScriptedSdk.later(
        () -> {
          Integer failure = ScriptedSdk.failCode("rewardShowFail");
          if (failure != null) {
            callback.onShowFail(failure, "reward show failed");
            return;
          }
          callback.onShow();
          callback.onReward(adPos, 0, ScriptedSdk.flag("reward", true));
          callback.onClosed();
        });
  }

  public boolean isRewardAdReady() {
    record("isRewardAdReady");
    return ScriptedSdk.ready("reward");
  }

  public void loadRewardAD() {
    record("loadRewardAD");
    answerLoaded("reward");
  }

  public void setShowSDKRewardTips(boolean useSdkToast) {
    record("setShowSDKRewardTips", useSdkToast);
  }

  // --- interstitial and video ---------------------------------------------------------------

  public void showInterstitialAd() {
    record("showInterstitialAd");
    answerInterstitial("interstitial");
  }

  public void showInterstitialAd(String adPos, int ivType) {
    record("showInterstitialAd", adPos, ivType);
    answerInterstitial("interstitial");
  }

  public void showVideoAd(String adPos, int itemCount) {
    record("showVideoAd", adPos, itemCount);
    answerInterstitial("video");
  }

  private static void answerInterstitial(String kind) {
    IPLVAdCallback callback = (IPLVAdCallback) ScriptedSdk.listener(kind);
    if (callback == null) return;
    ScriptedSdk.later(
        () -> {
          Integer failure = ScriptedSdk.failCode("interShowFail");
          if (failure != null) {
            callback.onShowFail(failure, kind + " show failed");
            return;
          }
          callback.onShow();
          callback.onClosed();
        });
  }

  public boolean isInterstitialAdReady() {
    record("isInterstitialAdReady");
    return ScriptedSdk.ready("interstitial");
  }

  public boolean isVideoAdReady() {
    record("isVideoAdReady");
    return ScriptedSdk.ready("video");
  }

  public void loadInterstitialAD() {
    record("loadInterstitialAD");
    answerLoaded("interstitial");
  }

  public void loadVideoAD() {
    record("loadVideoAD");
    answerLoaded("video");
  }

  private static void answerLoaded(String kind) {
    Object callback = ScriptedSdk.listener(kind);
    if (callback == null) return;
    ScriptedSdk.later(
        () -> {
          if (callback instanceof IPLVRewardADCallback) ((IPLVRewardADCallback) callback).onLoaded();
          else ((IPLVAdCallback) callback).onLoaded();
        });
  }

  // --- banner and native --------------------------------------------------------------------

  public void showBannerAd(int position) {
    record("showBannerAd", position);
    IPLVAdCallback callback = (IPLVAdCallback) ScriptedSdk.listener("banner");
    if (callback == null) return;
    ScriptedSdk.later(
        () -> {
          callback.onLoaded();
          callback.onShow();
        });
  }

  public void hideBannerAd() {
    record("hideBannerAd");
    IPLVAdCallback callback = (IPLVAdCallback) ScriptedSdk.listener("banner");
    if (callback != null) ScriptedSdk.later(callback::onClosed);
  }

  public boolean isBannerAdReady() {
    record("isBannerAdReady");
    return ScriptedSdk.ready("banner");
  }

  public boolean isNativeReady() {
    record("isNativeReady");
    return ScriptedSdk.ready("native");
  }

  public void showNative(String adPos, float left, float top, float width, float height) {
    record("showNative", adPos, left, top, width, height);
  }

  public void hideNative() {
    record("hideNative");
  }

  // --- events -------------------------------------------------------------------------------

  public void onEvent(String eventName) {
    record("onEvent", eventName);
  }

  public void onEvent(String eventName, String key01, String value01) {
    record("onEvent", eventName, key01, value01);
  }

  public void onEvent(String eventName, String key01, String value01, String key02, String value02) {
    record("onEvent", eventName, key01, value01, key02, value02);
  }

  public void onEvent(String eventName, HashMap<String, String> keyValues) {
    record("onEvent", eventName, keyValues);
  }

  public void levelStart(String levelId) {
    record("levelStart", levelId);
  }

  public void levelEnd(String levelId, int stageResult) {
    record("levelEnd", levelId, stageResult);
  }

  public void LogTrackingEvent(int eventType) {
    record("LogTrackingEvent", eventType);
  }

  // --- online parameters --------------------------------------------------------------------

  public int getConfigInt(String key, int fallback) {
    record("getConfigInt", key, fallback);
    String value = ScriptedSdk.get("online." + key);
    if (value == null) return fallback;
    try {
      return Integer.parseInt(value.trim());
    } catch (NumberFormatException e) {
      return fallback;
    }
  }

  public String getConfigString(String key, String fallback) {
    record("getConfigString", key, fallback);
    String value = ScriptedSdk.get("online." + key);
    return value != null ? value : fallback;
  }

  public boolean getConfigBool(String key, boolean fallback) {
    record("getConfigBool", key, fallback);
    String value = ScriptedSdk.get("online." + key);
    if (value == null) return fallback;
    String v = value.trim();
    if (v.equalsIgnoreCase("true")) return true;
    if (v.equalsIgnoreCase("false")) return false;
    return fallback;
  }

  // --- pages, prompts and device ------------------------------------------------------------

  public void review() {
    record("review");
  }

  public void openPrivacy() {
    record("openPrivacy");
  }

  public void openAgreement() {
    record("openAgreement");
  }

  public void openPrivacyDialog() {
    record("openPrivacyDialog");
  }

  public void moreGames() {
    record("moreGames");
  }

  public void shake(long value) {
    record("shake", value);
  }

  public void cancelShake() {
    record("cancelShake");
  }

  public void dialogTips(String text) {
    record("dialogTips", text);
  }

  public void openUrlBrowser(String url) {
    record("openUrlBrowser", url);
  }

  public void openWebUrl(String url) {
    record("openWebUrl", url);
  }

  public void pushMsg() {
    record("pushMsg");
  }

  public void localShareTxt(String text) {
    record("localShareTxt", text);
  }

  public boolean showPictureCross() {
    record("showPictureCross");
    return ScriptedSdk.ready("native");
  }

  public void removePictureCross() {
    record("removePictureCross");
  }

  public boolean showMoreGameIcon() {
    record("showMoreGameIcon");
    return ScriptedSdk.ready("native");
  }

  public void removeMoreGameIcon() {
    record("removeMoreGameIcon");
  }

  public void registNotification(
      String notiId, String body, String fireDate, int badge, String title, String subTitle) {
    record("registNotification", notiId, body, fireDate, badge, title, subTitle);
  }

  public void removeAllNotifications() {
    record("removeAllNotifications");
  }

  public void removeNotification(String notiId) {
    record("removeNotification", notiId);
  }

  // --- common callback, user source, function switches --------------------------------------

  public void setPlvCallback(PLVCalllback callback) {
    record("setPlvCallback", callback);
    ScriptedSdk.keep("common", callback);
  }

  public void getUserSource(UserSourceCallback callback) {
    record("getUserSource", callback);
    ScriptedSdk.keep("userSource", callback);
    if (callback == null) return;
    ScriptedSdk.later(
        () -> {
          String[] source = userSource();
          callback.onResult(Boolean.parseBoolean(source[0]), source[1]);
        });
  }

  public void getUserSource(UserSourceCallbackWithType callback) {
    record("getUserSource", callback);
    ScriptedSdk.keep("userSourceWithType", callback);
    if (callback == null) return;
    ScriptedSdk.later(
        () -> {
          String[] source = userSource();
          callback.onResult(Boolean.parseBoolean(source[0]), source[1], source[2]);
        });
  }

  // "organic flag,source[,campaign]" -> three parts, missing ones empty.
  private static String[] userSource() {
    String[] parts = ScriptedSdk.text("userSource", "true,organic").split(",", 3);
    String[] result = {"true", "", ""};
    for (int i = 0; i < parts.length; i++) result[i] = parts[i].trim();
    return result;
  }

  public void setGameSwitchListener(String functionKeys, GameFunctionSwitchCallback callback) {
    record("setGameSwitchListener", functionKeys, callback);
    ScriptedSdk.keep("switch", callback);
    if (callback == null) return;
    ScriptedSdk.later(
        () -> {
          for (String key : functionKeys.split("@")) {
            if (!key.isEmpty()) callback.onFunctionSwitchResult(key, ScriptedSdk.flag("switch." + key, false));
          }
        });
  }
}
