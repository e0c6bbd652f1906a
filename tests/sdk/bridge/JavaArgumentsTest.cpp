// The values the bridge sends to Java where they differ from the typed arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "sdk/bridge/PLVJavaArguments.h"
#include "sdk/enums/PLVEnums.h"

namespace Palvo {
namespace {

TEST(JavaArguments, BannerTopIsOneEverythingElseTwo) {
  EXPECT_EQ(BannerPositionArgument(PLVBannerAlign::BannerCenterTopAlign), 1);
  EXPECT_EQ(BannerPositionArgument(PLVBannerAlign::BannerCenterBottomAlign), 2);
  EXPECT_EQ(BannerPositionArgument(static_cast<PLVBannerAlign>(0)), 2);
}

TEST(JavaArguments, VibrationValue) {
  struct Row {
    int shakeType;
    float intensity;
    std::int64_t expected;
  };
  const Row rows[] = {
      {1, 1.0f, 40},
      {0, 0.2f, 2},
      {1, 0.5f, 30},
      // 2 * 0.7f * 10 rounds to 14 in float but is 13.99999976 in double: the product
      // must be computed in single precision.
      {2, 0.3f, 89},
      {1, 0.7f, 34},
      {0, 0.0f, 0},
      {0, -0.25f, -2},   // truncation toward zero, not floor
      {3, 0.0f, 180},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ShakeVibrationValue(row.shakeType, row.intensity), row.expected)
        << "shake(" << row.shakeType << ", " << row.intensity << ")";
  }
}

TEST(JavaArguments, VibrationValueSaturatesInsteadOfOverflowing) {
  constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(ShakeVibrationValue(0, 1e30f), kIntMax);
  EXPECT_EQ(ShakeVibrationValue(0, -1e30f), kIntMin);
  EXPECT_EQ(ShakeVibrationValue(0, std::numeric_limits<float>::infinity()), kIntMax);
  EXPECT_EQ(ShakeVibrationValue(0, std::nanf("")), 0);
  // 20 * type^2 outgrows 32 bits long before 64: the widened sum is exact.
  EXPECT_EQ(ShakeVibrationValue(100000, 0.0f), 200000000000LL);
  EXPECT_EQ(ShakeVibrationValue(std::numeric_limits<int>::max(), 0.0f),
            std::numeric_limits<std::int64_t>::max());
}

TEST(JavaArguments, NativeRectangleMeasuresTopFromTheUpperEdge) {
  const NativeAdRect rect = NativeAdRectFromScreenCorners(100, 900, 500, 700, 1000);
  EXPECT_FLOAT_EQ(rect.left, 100);
  EXPECT_FLOAT_EQ(rect.top, 100);
  EXPECT_FLOAT_EQ(rect.width, 400);
  EXPECT_FLOAT_EQ(rect.height, 200);

  // A mirrored projection still yields a positive size.
  const NativeAdRect mirrored = NativeAdRectFromScreenCorners(500, 700, 100, 900, 1000);
  EXPECT_FLOAT_EQ(mirrored.left, 500);
  EXPECT_FLOAT_EQ(mirrored.top, 300);
  EXPECT_FLOAT_EQ(mirrored.width, 400);
  EXPECT_FLOAT_EQ(mirrored.height, 200);
}

TEST(JavaArguments, FunctionKeysJoinedWithAtSign) {
  struct Row {
    std::vector<FunctionType> keys;
    std::string expected;
  };
  const Row rows[] = {
      {{FunctionType::Function_wangz, FunctionType::Function_bing}, "Function_wangz@Function_bing"},
      {{FunctionType::Function_IA}, "Function_IA"},
      {{}, ""},
      {{FunctionType::Function_other3, FunctionType::Function_name, FunctionType::Function_other3},
       "Function_other3@Function_name@Function_other3"},
  };
  for (const Row& row : rows) EXPECT_EQ(JoinFunctionKeys(row.keys), row.expected);
}

}  // namespace
}  // namespace Palvo
