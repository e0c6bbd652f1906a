package com.palvo.plv.idal;

/** The SDK's common callback (for example: online parameters fetched). */
public interface PLVCalllback {
  void onCall(int code, String msg);
}
