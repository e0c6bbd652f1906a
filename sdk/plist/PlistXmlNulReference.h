#pragma once
// Finds a character reference to U+0000 ("&#0;", "&#x00;", ...) in the character data or
// attribute values of an XML document. XML has no such character; the parser would turn it
// into a string terminator and silently cut the text there, so the reader refuses it.
// Comments, CDATA sections, processing instructions and the document type declaration are
// skipped: there "&#0;" is not a reference. The document may be in UTF-8 (or any
// ASCII-compatible encoding), UTF-16 or UTF-32 of either byte order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Palvo::plist_xml {

/// The position (in code units from the start) of the first reference to U+0000, if any.
std::optional<std::size_t> FindNulReference(std::span<const std::uint8_t> bytes);

}  // namespace Palvo::plist_xml
