#include "sdk/bridge/PLVNativeAdProjection.h"

#include "sdk/util/PLVDebugger.h"

namespace Palvo {

NativeAdRect ProjectNativeAdRect(const engine::RectTransform* rect, const engine::Camera*) {
  // The engine's canvas rectangles and cameras are not available to the SDK layer yet, so the
  // projection cannot be made: report it instead of sending a made-up rectangle.
  if (rect != nullptr) PLVDebugger::LogError("ShowNativeAd: projecting a canvas rectangle is not supported yet");
  return {};
}

}  // namespace Palvo
