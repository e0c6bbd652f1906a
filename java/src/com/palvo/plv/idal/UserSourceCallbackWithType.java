package com.palvo.plv.idal;

/** Answer of getUserSource with the advertising campaign's name. */
public interface UserSourceCallbackWithType {
  void onResult(boolean isOrganic, String userSource, String campaignName);
}
