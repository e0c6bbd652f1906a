/*
 * Passes actions to the engine's main-thread queue and words the error line for a callback that
 * threw.
 */
#include "sdk/proxy/PLVProxyDelivery.h"

#include <string>

#include "engine/core/MainThread.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

void Queue(std::function<void()> action) { engine::MainThread::Post(std::move(action)); }

void ReportCallbackFailure(std::string_view callback, const char* what) {
  std::string line = "callback of " + std::string(callback) + " threw";
  // Building a std::string from a null pointer is undefined.
  if (what != nullptr) line += std::string(": ") + what;
  PLVDebugger::LogError(line);
}

}  // namespace Palvo
