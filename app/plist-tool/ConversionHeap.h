#pragma once
// Memory for one conversion. Reading a document builds pugixml's node tree and the value tree
// beside the input, about eight times the input's size of memory touched for the first time;
// on 4 KiB pages every such page is a fault of its own, a third of the time of a conversion.
// PrepareHeap asks for that memory in one piece before the work starts, from the process
// heap (large blocks included, and none of it handed back), and asks the system to back it
// with huge pages where it can. Nothing else changes: where the system or the allocator does
// not take the hints (another allocator, huge pages off), the conversion runs as before.
#include <cstddef>

namespace plist_tool {

/// Prepares the heap for a conversion of an input of `inputBytes`.
void PrepareHeap(std::size_t inputBytes);

}  // namespace plist_tool
