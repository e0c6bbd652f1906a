package com.palvo.plv.idal;

/** Events of a banner, interstitial or video advertisement. */
public interface IPLVAdCallback {
  void onClosed();

  void onClicked();

  void onSkip();

  void onLoaded();

  void onLoadFail(int code, String msg);

  void onShow();

  void onShowFail(int code, String msg);
}
