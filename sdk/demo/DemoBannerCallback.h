#pragma once
// The banner callback while the demo screen runs: the SDK's own (which logs every event) plus
// one screen line for each answer a banner request waits for (shown, failed to load or show,
// closed), counted in DemoAnswers so that a press of show or hide waits for its answer, and a
// late one says which press it answers. Called on the Java side's threads.
#include "sdk/proxy/AndroidBannerADPLVAdCallback.h"

namespace Palvo {

class DemoBannerCallback : public AndroidBannerADPLVAdCallback {
 public:
  engine::JavaValue Invoke(std::string_view method, const engine::ProxyArgs& args) override;
};

}  // namespace Palvo
