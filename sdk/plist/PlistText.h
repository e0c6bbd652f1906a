#pragma once
// Text forms of the scalar values, shared by the XML reader and writer and the JSON dump:
// decimal integers, reals, XML Schema dates and Base64. Parsers throw PlistError. Dates and
// Base64 are written with engine/core/text (DateText.h, Base64.h); DecodeBase64 here is that
// module's decoder with the property lists' error.
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/plist/PlistValue.h"

namespace Palvo::plist_text {

/// A decimal 32-bit signed integer: white space around it and a leading sign allowed.
std::int32_t ParseInteger(std::string_view text);
/// A real: white space around it, a sign, "." as decimal point, an exponent, "," group
/// separators in the whole part, and "NaN", "Inf", "Infinity" in any case.
double ParseReal(std::string_view text);
/// An XML Schema date-time; a time with a zone designator or offset is converted to UTC,
/// a time without one is taken as UTC. Fractions are kept to 100 ns.
PlistDate ParseDate(std::string_view text);
/// Standard Base64 with "=" fill; white space anywhere is ignored.
PlistData DecodeBase64(std::string_view text);

void AppendInteger(std::string& out, std::int64_t value);
/// The shortest text that reads back as `value`: plain notation for decimal exponents -4
/// to 14, otherwise "d.dddE+XX" with a sign and at least two exponent digits.
void AppendReal(std::string& out, double value);
/// The first and last representable dates: 0001-01-01 and the last tick of 9999-12-31.
PlistDate MinDate();
PlistDate MaxDate();

}  // namespace Palvo::plist_text
