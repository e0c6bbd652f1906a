package com.palvo.plv.idal;

/** One answer per requested function key: the key as sent and whether it is switched on. */
public interface GameFunctionSwitchCallback {
  void onFunctionSwitchResult(String functionKey, boolean functionSwitch);
}
