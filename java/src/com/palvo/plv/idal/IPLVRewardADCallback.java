package com.palvo.plv.idal;

/** Events of a rewarded advertisement; onReward tells whether the reward was earned. */
public interface IPLVRewardADCallback {
  void onClosed();

  void onClicked();

  void onSkip();

  void onLoaded();

  void onLoadFail(int code, String msg);

  void onShow();

  void onShowFail(int code, String msg);

  void onReward(String msg, int code, boolean isReward);
}
