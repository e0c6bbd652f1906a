#pragma once
// The text of a UTC date and time, XML Schema style: the one date writer of the engine and the
// SDK layer (property lists in XML and JSON, configuration values). Times are counted in ticks
// of 100 ns, the property lists' date resolution; years 1 to 9999 are written with four digits.
#include <chrono>
#include <cstdint>
#include <ratio>
#include <string>

namespace engine::text {

using DateTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, DateTicks>;

/// `value` as exactly `width` decimal digits (1 to 10), zero-padded; the date writer's digits,
/// also used for the exponents of numbers in property-list text.
void AppendDigits(std::string& out, unsigned value, int width);
/// "YYYY-MM-DDTHH:MM:SS", then "." and the fraction (up to 7 digits, trailing zeros dropped)
/// only when it is not zero, then "Z".
void AppendDate(std::string& out, DateTime date);
/// "YYYY-MM-DDTHH:MM:SS.fffZ": always three fraction digits (the fraction rounded down).
void AppendDateMilliseconds(std::string& out, DateTime date);

}  // namespace engine::text
