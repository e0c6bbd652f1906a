package com.palvo.plv;

import com.palvo.plv.idal.GameFunctionSwitchCallback;
import com.palvo.plv.idal.IPLVAdCallback;
import com.palvo.plv.idal.IPLVProxyCallback;
import com.palvo.plv.idal.IPLVRewardADCallback;
import com.palvo.plv.idal.PLVCalllback;
import com.palvo.plv.idal.UserSourceCallback;
import com.palvo.plv.idal.UserSourceCallbackWithType;
import java.util.HashMap;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * A second implementation of the SDK's Java contract, written for the tests: the same class and
 * method signatures as the publisher's, but the manners of a careless SDK. Which misbehaviours
 * are on is a set of modes, from {@link #setModes} or the environment variable UNRULY_SDK_MODES
 * (comma separated):
 *
 * <ul>
 *   <li>contradict: every answer comes twice and contradicts itself, each from a new thread: a
 *       rewarded ad shows, rewards, closes, then fails to show; an interstitial closes, then
 *       fails; init succeeds, then fails.
 *   <li>throwShow / throwInit / throwWeird: the show calls (or init) throw; throwWeird throws an
 *       exception whose own toString throws.
 *   <li>throwGetInstance: getInstance throws.
 *   <li>nulls: text answers and callback arguments are null.
 *   <li>oddText: function keys come back with an embedded NUL, the user source is non-BMP text,
 *       getChannel answers a 1 MB string.
 *   <li>slow: getChannel blocks for 1.5 s; answers come after 1.5 s.
 *   <li>storm: after init, four threads send common callbacks without end (daemon threads, so
 *       the storm is still going while the process exits).
 * </ul>
 *
 * Answers are sent from new threads; {@link #awaitQuiet} waits until every one has returned.
 */
public final class PLVProxyJava {
  private static final PLVProxyJava instance = new PLVProxyJava();
  private static final Set<String> modes = ConcurrentHashMap.newKeySet();
  private static final AtomicInteger running = new AtomicInteger();
  private static final Object quiet = new Object();
  private static final ConcurrentHashMap<String, Object> listeners = new ConcurrentHashMap<>();

  static {
    String fromEnvironment = System.getenv("UNRULY_SDK_MODES");
    if (fromEnvironment != null) setModes(fromEnvironment);
  }

  private PLVProxyJava() {}

  public static PLVProxyJava getInstance() {
    if (on("throwGetInstance")) throw new IllegalStateException("the unruly SDK refuses to start");
    return instance;
  }

  // --- the tests' controls (not part of the contract) -----------------------------------------

  public static void setModes(String list) {
    modes.clear();
    for (String mode : list.split(",")) if (!mode.trim().isEmpty()) modes.add(mode.trim());
  }

  public static boolean awaitQuiet(long timeoutMs) throws InterruptedException {
    long deadline = System.currentTimeMillis() + timeoutMs;
    synchronized (quiet) {
      while (running.get() > 0) {
        long left = deadline - System.currentTimeMillis();
        if (left <= 0) return false;
        quiet.wait(left);
      }
    }
    return true;
  }

  private static boolean on(String mode) {
    return modes.contains(mode);
  }

  /** Runs the answers one after another, each on a thread of its own, after the delay. */
  private static void answer(Runnable... steps) {
    running.incrementAndGet();
    Thread driver =
        new Thread(
            () -> {
              try {
                if (on("slow")) Thread.sleep(1500);
                for (Runnable step : steps) {
                  Thread worker = new Thread(step, "unruly-answer");
                  worker.start();
                  worker.join();
                }
              } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
              } finally {
                synchronized (quiet) {
                  running.decrementAndGet();
                  quiet.notifyAll();
                }
              }
            },
            "unruly-sdk");
    driver.setDaemon(true);
    driver.start();
  }

  private static RuntimeException failure(String what) {
    if (on("throwWeird"))
      return new RuntimeException(what) {
        private static final long serialVersionUID = 1L;

        @Override
        public String toString() {
          throw new IllegalStateException("toString is broken too");
        }
      };
    return new IllegalStateException(what);
  }

  private static String text(String normal) {
    return on("nulls") ? null : normal;
  }

  // --- start-up and identity ------------------------------------------------------------------

  public void init(IPLVProxyCallback callback) {
    if (on("throwInit")) throw failure("init crashed");
    if (callback == null) return;
    if (on("contradict")) answer(callback::onInitSuccess, callback::onInitFail, callback::onInitSuccess);
    else answer(callback::onInitSuccess);
    if (on("storm")) startStorm();
  }

  private static void startStorm() {
    for (int t = 0; t < 4; t++) {
      Thread thread =
          new Thread(
              () -> {
                for (int i = 0; ; i++) {
                  PLVCalllback common = (PLVCalllback) listeners.get("common");
                  if (common != null) common.onCall(990001, "storm " + i);
                  IPLVRewardADCallback reward = (IPLVRewardADCallback) listeners.get("reward");
                  if (reward != null) reward.onReward("storm", i, (i & 1) == 0);
                }
              },
              "unruly-storm-" + t);
      thread.setDaemon(true);
      thread.start();
    }
  }

  public String getChannel() {
    if (on("slow")) {
      try {
        Thread.sleep(1500);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
      }
    }
    if (on("oddText")) {
      StringBuilder big = new StringBuilder(1 << 20);
      while (big.length() < (1 << 20)) big.append("Ω😀channel");
      big.setLength(1 << 20);
      return big.toString();
    }
    return text("unruly");
  }

  public void setKinroSDKVersion(String tag, String version) {}

  public void purchasedRemoveAds() {}

  public void setEnableLog(boolean enable) {}

  // --- advertisement callbacks ----------------------------------------------------------------

  public void setBannerAdCallback(IPLVAdCallback callback) {
    keep("banner", callback);
  }

  public void setInterstitalAdCallback(IPLVAdCallback callback) {
    keep("interstitial", callback);
  }

  public void setRewardAdCallback(IPLVRewardADCallback callback) {
    keep("reward", callback);
  }

  public void setVideoAdCallback(IPLVAdCallback callback) {
    keep("video", callback);
  }

  private static void keep(String name, Object listener) {
    if (listener == null) listeners.remove(name);
    else listeners.put(name, listener);
  }

  // --- rewarded -------------------------------------------------------------------------------

  public void showRewardAd(String adPos, int itemCount) {
    showReward(adPos);
  }

  public void showRewardAd(String adPos, int itemCount, HashMap<String, String> extraEvent) {
    showReward(adPos);
  }

  private static void showReward(String adPos) {
    if (on("throwShow") || on("throwWeird")) throw failure("reward video crashed");
    IPLVRewardADCallback callback = (IPLVRewardADCallback) listeners.get("reward");
    if (callback == null) return;
    String msg = text(adPos);
    if (on("contradict")) {
      answer(
          callback::onShow,
          () -> callback.onReward(msg, 0, true),
          () -> callback.onReward(msg, 0, false),
          callback::onClosed,
          () -> callback.onShowFail(58, text("failed after all")));
    } else {
      answer(callback::onShow, () -> callback.onReward(msg, 0, true), callback::onClosed);
    }
  }

  public boolean isRewardAdReady() {
    return true;
  }

  public void loadRewardAD() {}

  public void setShowSDKRewardTips(boolean useSdkToast) {}

  // --- interstitial and video -----------------------------------------------------------------

  public void showInterstitialAd() {
    showInterstitial("interstitial");
  }

  public void showInterstitialAd(String adPos, int ivType) {
    showInterstitial("interstitial");
  }

  public void showVideoAd(String adPos, int itemCount) {
    showInterstitial("video");
  }

  private static void showInterstitial(String kind) {
    if (on("throwShow") || on("throwWeird")) throw failure(kind + " crashed");
    IPLVAdCallback callback = (IPLVAdCallback) listeners.get(kind);
    if (callback == null) return;
    if (on("contradict")) {
      answer(
          callback::onShow,
          callback::onClosed,
          () -> callback.onShowFail(58, text("failed after all")),
          callback::onClosed);
    } else {
      answer(callback::onShow, callback::onClosed);
    }
  }

  public boolean isInterstitialAdReady() {
    return true;
  }

  public boolean isVideoAdReady() {
    return true;
  }

  public void loadInterstitialAD() {}

  public void loadVideoAD() {}

  // --- banner and native ----------------------------------------------------------------------

  public void showBannerAd(int position) {}

  public void hideBannerAd() {}

  public boolean isBannerAdReady() {
    return false;
  }

  public boolean isNativeReady() {
    return false;
  }

  public void showNative(String adPos, float left, float top, float width, float height) {}

  public void hideNative() {}

  // --- analytics and online parameters --------------------------------------------------------

  public void onEvent(String eventName) {}

  public void onEvent(String eventName, String key01, String value01) {}

  public void onEvent(String eventName, String key01, String value01, String key02, String value02) {}

  public void onEvent(String eventName, HashMap<String, String> keyValues) {}

  public void levelStart(String levelId) {}

  public void levelEnd(String levelId, int stageResult) {}

  public void LogTrackingEvent(int eventType) {}

  public int getConfigInt(String key, int fallback) {
    return fallback;
  }

  public String getConfigString(String key, String fallback) {
    return text(fallback);
  }

  public boolean getConfigBool(String key, boolean fallback) {
    return fallback;
  }

  // --- pages, haptics, notifications ----------------------------------------------------------

  public void review() {}

  public void openPrivacy() {}

  public void openAgreement() {}

  public void openPrivacyDialog() {}

  public void moreGames() {}

  public void shake(long value) {}

  public void cancelShake() {}

  public void dialogTips(String text) {}

  public void openUrlBrowser(String url) {}

  public void openWebUrl(String url) {}

  public void pushMsg() {}

  public void localShareTxt(String text) {}

  public boolean showPictureCross() {
    return false;
  }

  public void removePictureCross() {}

  public boolean showMoreGameIcon() {
    return false;
  }

  public void removeMoreGameIcon() {}

  public void registNotification(
      String notiId, String body, String fireDate, int badge, String title, String subTitle) {}

  public void removeAllNotifications() {}

  public void removeNotification(String notiId) {}

  // --- listeners ------------------------------------------------------------------------------

  public void setPlvCallback(PLVCalllback callback) {
    keep("common", callback);
  }

  public void getUserSource(UserSourceCallback callback) {
    if (callback == null) return;
    String source = on("oddText") ? "Ünïcødé 😀 source" : text("organic");
    if (on("contradict")) answer(() -> callback.onResult(true, source), () -> callback.onResult(false, source));
    else answer(() -> callback.onResult(true, source));
  }

  public void getUserSource(UserSourceCallbackWithType callback) {
    if (callback == null) return;
    answer(() -> callback.onResult(true, text("organic"), text("campaign")));
  }

  public void setGameSwitchListener(String functionKeys, GameFunctionSwitchCallback callback) {
    if (callback == null) return;
    answer(
        () -> {
          for (String key : functionKeys.split("@")) {
            if (key.isEmpty()) continue;
            String sent = on("oddText") ? key + "\0tail" : on("nulls") ? null : key;
            callback.onFunctionSwitchResult(sent, true);
            if (on("contradict")) callback.onFunctionSwitchResult(sent, false);
          }
        });
  }
}
