#pragma once
// Direct reading of plain XML property lists, without a pugixml document: the documents
// that property-list writers produce. Such a document is UTF-8 without byte-order mark; it
// may start with an XML declaration (no encoding, or UTF-8) and hold a document type without
// internal subset and comments around its root element; the root element, with attributes
// or without, holds one value element; value elements have no attributes and hold nothing
// but white space between their child elements, or text with the predefined entities and
// character references.
//
// Anything else, and every error (of the XML or of a value), is left to the pugixml reader:
// TryRead then returns false, and the caller reads the bytes with pugixml as if TryRead had
// not been called. A value TryRead returns is the value that the pugixml reader returns for
// the same bytes. Containers are nested no deeper than the pugixml reader allows, so the
// recursion is bounded.
#include <cstdint>
#include <span>

#include "sdk/plist/PlistValue.h"

namespace Palvo::plist_xml {

/// Reads `bytes` into `out` and returns true, or returns false (and `out` is unspecified)
/// when the document is not one this reader handles.
bool TryReadDirect(std::span<const std::uint8_t> bytes, PlistValue& out);

}  // namespace Palvo::plist_xml
