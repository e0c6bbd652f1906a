package com.palvo.plv.idal;

/** Answers of the SDK's start-up, and the focus changes it reports afterwards. */
public interface IPLVProxyCallback {
  void onInitSuccess();

  void onInitFail();

  void onPause();

  void onResume();

  void pauseGame();

  void resumeGame();
}
