#pragma once
// The values the Android bridge sends to Java where they differ from the typed arguments
// it receives: the banner position number, the vibration value, the native advertisement's
// screen rectangle and the joined function keys. Pure functions, so each rule is testable
// without a Java side.
#include <cstdint>
#include <string>
#include <vector>

namespace Palvo {

enum class PLVBannerAlign : std::int32_t;
enum class FunctionType : std::int32_t;

/// 1 for BannerCenterTopAlign, 2 for every other alignment.
std::int32_t BannerPositionArgument(PLVBannerAlign align);

/// (float)(shakeType + 1) * intensity * 10 in single precision, truncated toward zero,
/// plus 20 * shakeType^2. A product outside the 32-bit range (or not a number) saturates
/// instead of being undefined.
std::int64_t ShakeVibrationValue(int shakeType, float intensity);

/// The native advertisement's rectangle in the Java side's terms: pixels from the left and
/// from the top edge, and its size.
struct NativeAdRect {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};

/// From the projected top-left and bottom-right corners (screen pixels, origin at the
/// bottom-left) and the screen height in pixels.
NativeAdRect NativeAdRectFromScreenCorners(float topLeftX, float topLeftY, float bottomRightX,
                                           float bottomRightY, float screenHeight);

/// Member names in list order with "@" between neighbours; an empty list gives "".
std::string JoinFunctionKeys(const std::vector<FunctionType>& keys);

}  // namespace Palvo
