#include "sdk/proxy/PLVProxyDelivery.h"

#include <exception>
#include <string>

#include "engine/core/MainThread.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

void Queue(std::function<void()> action) { engine::MainThread::Post(std::move(action)); }

void RunDirect(std::string_view what, const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    PLVDebugger::LogError("callback of " + std::string(what) + " threw: " + e.what());
  } catch (...) {
    PLVDebugger::LogError("callback of " + std::string(what) + " threw");
  }
}

}  // namespace Palvo
