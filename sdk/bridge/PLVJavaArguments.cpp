#include "sdk/bridge/PLVJavaArguments.h"

#include <cmath>
#include <limits>

#include "sdk/enums/EnumText.h"
#include "sdk/enums/PLVEnums.h"

namespace Palvo {

std::int32_t BannerPositionArgument(PLVBannerAlign align) {
  return align == PLVBannerAlign::BannerCenterTopAlign ? 1 : 2;
}

namespace {

std::int32_t TruncateToInt32(float value) {
  if (std::isnan(value)) return 0;
  // 2^31 is exactly representable as a float; everything at or beyond it saturates.
  constexpr float kLimit = 2147483648.0f;
  if (value >= kLimit) return std::numeric_limits<std::int32_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::int64_t ShakeVibrationValue(int shakeType, float intensity) {
  // Each product is rounded to float on its own: shake(2, 0.3f) must give 9 + 80, and a
  // wider intermediate would change such values at the truncation.
  const float typeFactor = static_cast<float>(static_cast<std::int64_t>(shakeType) + 1);
  const float scaled = typeFactor * intensity;
  const float product = scaled * 10.0f;
  const std::int64_t type = shakeType;
  std::int64_t square = 0;
  std::int64_t bonus = 0;
  std::int64_t sum = 0;
  if (__builtin_mul_overflow(type, type, &square) || __builtin_mul_overflow(square, 20, &bonus) ||
      __builtin_add_overflow(bonus, static_cast<std::int64_t>(TruncateToInt32(product)), &sum))
    return std::numeric_limits<std::int64_t>::max();
  return sum;
}

NativeAdRect NativeAdRectFromScreenCorners(float topLeftX, float topLeftY, float bottomRightX,
                                           float bottomRightY, float screenHeight) {
  NativeAdRect rect;
  rect.left = topLeftX;
  rect.top = screenHeight - topLeftY;
  rect.width = std::fabs(bottomRightX - topLeftX);
  rect.height = std::fabs(bottomRightY - topLeftY);
  return rect;
}

std::string JoinFunctionKeys(const std::vector<FunctionType>& keys) {
  std::string joined;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) joined += '@';
    joined += ToString(keys[i]);
  }
  return joined;
}

}  // namespace Palvo
