#pragma once
// Implements com.palvo.plv.idal.UserSourceCallbackWithType, handed to Java "getUserSource":
// the user-source answer with the campaign name, run at once on the Java thread that answers.
#include <string>

#include "engine/java/JavaProxy.h"

namespace Palvo {

class AndroidPLVUserSourceCalllbackWithCampaignName : public engine::JavaInterface {
 public:
  static constexpr const char* kJavaInterface = "com.palvo.plv.idal.UserSourceCallbackWithType";
  AndroidPLVUserSourceCalllbackWithCampaignName() : JavaInterface(kJavaInterface) {}
  /// Serves another interface name (an SDK version whose interface was renamed).
  explicit AndroidPLVUserSourceCalllbackWithCampaignName(std::string javaInterface)
      : JavaInterface(std::move(javaInterface)) {}

  /// Direct: calls the user-source-with-campaign callback once and empties its slot.
  void onResult(bool _isOrganic, const std::string& _userSource, const std::string& campaignName);

  engine::JavaValue Invoke(std::string_view method, const engine::ProxyArgs& args) override;
};

}  // namespace Palvo
