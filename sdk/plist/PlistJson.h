#pragma once
// A canonical JSON view of a value tree, for tools and tests: a dictionary as
// {"dict": [[key, value], ...]} in entry order, an array as a JSON array, text as
// {"string": ...}, an integer as {"int": n}, a real as {"real": x} (the shortest text that
// reads back as the same double, written as Python writes floats: "1.0", "1e-05", "1e+16",
// NaN, Infinity, -Infinity), a boolean as {"bool": true|false}, a date as
// {"date": "YYYY-MM-DDTHH:MM:SS.fffZ"}, data as {"data": "<Base64>"}, null as null.
// Separators are ", " and ": " and text is written as UTF-8 with the escapes of JSON, so the
// result equals Python's json.dumps(..., ensure_ascii=False) of the same structure.
#include <string>

#include "sdk/plist/PlistValue.h"

namespace Palvo {

std::string PlistToCanonicalJson(const PlistValue& value);

}  // namespace Palvo
