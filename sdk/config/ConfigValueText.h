#pragma once
// The text form of a configuration value: what the static key table stores and tools print.
//
//   text      itself                      boolean   "True" / "False"
//   integer   decimal                     real      shortest text that reads back as the same
//   null      empty text                            value in its own precision ("0.1" for
//   date      "YYYY-MM-DDTHH:MM:SS[.f]Z"            the float nearest 0.1)
//   data      standard Base64             array     [item, ...]   dictionary {"key": value, ...}
//
// Inside arrays and dictionaries, texts and keys are quoted and escaped as JSON strings so that
// the nesting stays readable; at the top level a text stands as it is.
#include <string>

#include "sdk/plist/PlistValue.h"

namespace Palvo {

std::string ConfigValueText(const PlistValue& value);

}  // namespace Palvo
