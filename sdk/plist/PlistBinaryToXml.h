#pragma once
// A binary property list turned into the XML document without a value tree in between: the
// objects are read through the same checks as the binary reader's and written as they are
// read, the text leaving in pieces of about 64 KiB. The output is byte for byte
// writeXml(readBinary(data)), and whatever either of them refuses is refused here too (when
// a file has several faults the first met in file order is the one reported). What was
// handed to the sink before a failure is not a document: callers write through a file that
// is committed only at the end.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace Palvo::plist_binary {

void ConvertToXml(std::span<const std::uint8_t> data, const std::function<void(std::string_view)>& sink);

}  // namespace Palvo::plist_binary
