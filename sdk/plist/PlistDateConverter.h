#pragma once
// Dates against the format's time stamps: seconds counted from 2001-01-01 00:00:00.
// Dates are clock readings without time zone; nothing here shifts them by a zone.
#include <cstdint>

#include "sdk/plist/PlistValue.h"

namespace Palvo {

class PlistDateConverter {
 public:
  PlistDateConverter() = delete;

  /// Seconds from 1970-01-01 00:00:00 to 2001-01-01 00:00:00.
  static constexpr std::int64_t timeDifference = 978307200;

  /// 2001-01-01 00:00:00 plus `timestamp` seconds, to the nearest millisecond (halves away
  /// from zero). Throws PlistError (Range) for NaN, infinities and results outside the years
  /// 1 to 9999.
  static PlistDate ConvertFromAppleTimeStamp(double timestamp);
  /// The whole seconds from 2001-01-01 00:00:00 to `date`, rounded down (so a date before
  /// 2001 with a fraction of a second goes one second further back).
  static double ConvertToAppleTimeStamp(PlistDate date);
  static std::int64_t GetAppleTime(std::int64_t unixTime) { return unixTime - timeDifference; }
  static std::int64_t GetUnixTime(std::int64_t appleTime) { return appleTime + timeDifference; }
};

}  // namespace Palvo
