#include "sdk/plist/PlistDateConverter.h"

#include <cmath>
#include <string>

#include "sdk/plist/PlistError.h"
#include "sdk/plist/PlistText.h"

namespace Palvo {

namespace {

constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

PlistDate AppleEpoch() {
  return PlistDate{std::chrono::seconds{PlistDateConverter::timeDifference}};
}

}  // namespace

PlistDate PlistDateConverter::ConvertFromAppleTimeStamp(double timestamp) {
  // Milliseconds, halves away from zero (std::round). The range test runs on the double so
  // that no conversion to an integer can overflow.
  const double milliseconds = std::round(timestamp * 1000.0);
  const double lowest =
      static_cast<double>((plist_text::MinDate() - AppleEpoch()).count() / kTicksPerMillisecond);
  const double highest =
      static_cast<double>((plist_text::MaxDate() - AppleEpoch()).count() / kTicksPerMillisecond);
  if (!(milliseconds >= lowest && milliseconds <= highest)) {
    throw PlistError(PlistErrorKind::Range,
                     "time stamp " + std::to_string(timestamp) + " is outside the years 1 to 9999");
  }
  return AppleEpoch() + PlistDuration{static_cast<std::int64_t>(milliseconds) * kTicksPerMillisecond};
}

double PlistDateConverter::ConvertToAppleTimeStamp(PlistDate date) {
  const std::int64_t ticks = (date - AppleEpoch()).count();
  std::int64_t seconds = ticks / kTicksPerSecond;
  if (ticks % kTicksPerSecond < 0) --seconds;  // round down, also before 2001
  return static_cast<double>(seconds);
}

}  // namespace Palvo
