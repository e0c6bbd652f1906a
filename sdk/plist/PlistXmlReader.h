#pragma once
// Reader of the XML encoding (document type "plist"), on pugixml. Nothing external (DTD,
// entity) is ever fetched: pugixml resolves only the predefined entities and character
// references.
#include <cstdint>
#include <span>
#include <vector>

#include "sdk/plist/PlistValue.h"

namespace pugi {
class xml_document;
}

namespace Palvo::plist_xml {

/// Parses `bytes` as XML (encoding from the byte-order mark or declaration, UTF-8 by
/// default) and reads the document. A character reference to U+0000 ("&#0;") is a Format
/// error: XML has no such character.
PlistValue Read(std::span<const std::uint8_t> bytes);
/// Read(bytes), parsing a UTF-8 document where it stands instead of in a copy: `bytes` is
/// used up (its content is left undefined).
PlistValue ReadInPlace(std::vector<std::uint8_t>& bytes);
PlistValue Read(const pugi::xml_document& document);

}  // namespace Palvo::plist_xml
