package com.palvo.plv.idal;

/** Answer of getUserSource: whether the install is organic, and where it came from. */
public interface UserSourceCallback {
  void onResult(boolean isOrganic, String userSource);
}
