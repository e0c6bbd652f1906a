#pragma once
// Where the native advertisement goes on screen: the canvas rectangle's top-left and
// bottom-right world corners projected through the camera, in the Java side's terms
// (NativeAdRectFromScreenCorners).
#include <optional>

#include "sdk/bridge/PLVJavaArguments.h"

namespace engine {
class RectTransform;
class Camera;
}  // namespace engine

namespace Palvo {

/// `camera` may be null: an overlay canvas, whose world space is already screen pixels. The
/// screen height is the device's. Nothing for a null rectangle.
std::optional<NativeAdRect> ProjectNativeAdRect(const engine::RectTransform* rect,
                                                const engine::Camera* camera);

}  // namespace Palvo
