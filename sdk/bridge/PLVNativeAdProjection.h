#pragma once
// Where the native advertisement goes on screen: the rectangle's top-left and bottom-right
// corners projected through the camera, in the Java side's terms (Native rectangle rule of
// PLVJavaArguments.h).
#include "sdk/bridge/PLVJavaArguments.h"

namespace engine {
class RectTransform;
class Camera;
}  // namespace engine

namespace Palvo {

/// `camera` may be null (an overlay canvas: world space is screen space). A null rectangle
/// gives an empty rectangle at the origin.
NativeAdRect ProjectNativeAdRect(const engine::RectTransform* rect, const engine::Camera* camera);

}  // namespace Palvo
