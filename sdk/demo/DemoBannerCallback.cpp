#include "sdk/demo/DemoBannerCallback.h"

#include "engine/core/Log.h"
#include "sdk/demo/DemoAnswers.h"

#include <string>

namespace Palvo {

engine::JavaValue DemoBannerCallback::Invoke(std::string_view method, const engine::ProxyArgs& args) {
  engine::JavaValue result = AndroidBannerADPLVAdCallback::Invoke(method, args);
  // onLoaded comes before onShow and onClicked after it: neither ends a request.
  if (method == "onShow" || method == "onShowFail" || method == "onLoadFail" || method == "onClosed")
    engine::Log::Info(DemoAnswers::Answer(DemoAnswer::Banner) + "[PalvoSDKDemo] banner " + std::string(method));
  return result;
}

}  // namespace Palvo
