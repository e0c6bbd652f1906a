#include "sdk/plist/PlistXmlNulReference.h"

#include <cstring>
#include <string_view>

namespace Palvo::plist_xml {

namespace {

// The document as a sequence of code units of one width and byte order.
class Units {
 public:
  explicit Units(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    auto starts = [&](std::initializer_list<std::uint8_t> prefix) {
      if (bytes_.size() < prefix.size()) return false;
      std::size_t i = 0;
      for (std::uint8_t b : prefix)
        if (bytes_[i++] != b) return false;
      return true;
    };
    // Byte-order marks first, then the first "<" in each form (as the parser guesses).
    if (starts({0x00, 0x00, 0xFE, 0xFF}) || starts({0x00, 0x00, 0x00, 0x3C})) {
      width_ = 4;
      big_ = true;
    } else if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({0x3C, 0x00, 0x00, 0x00})) {
      width_ = 4;
    } else if (starts({0xFE, 0xFF}) || starts({0x00, 0x3C})) {
      width_ = 2;
      big_ = true;
    } else if (starts({0xFF, 0xFE}) || starts({0x3C, 0x00})) {
      width_ = 2;
    }
  }

  std::size_t size() const { return bytes_.size() / width_; }
  std::size_t width() const { return width_; }

  char32_t operator[](std::size_t index) const {
    char32_t unit = 0;
    const std::size_t at = index * width_;
    for (std::size_t i = 0; i < width_; ++i) {
      const std::size_t byte = big_ ? at + i : at + width_ - 1 - i;
      unit = (unit << 8) | bytes_[byte];
    }
    return unit;
  }

  bool At(std::size_t index, std::string_view text) const {
    if (index + text.size() > size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
      if ((*this)[index + i] != static_cast<unsigned char>(text[i])) return false;
    return true;
  }

  // The index just past the next `end` from `index` (size() when there is none).
  std::size_t Past(std::size_t index, std::string_view end) const {
    for (; index < size(); ++index)
      if (At(index, end)) return index + end.size();
    return size();
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t width_ = 1;
  bool big_ = false;
};

bool IsDigit(char32_t c, bool hex) {
  return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Whether a reference at `index` ("&#...;") names U+0000: only zeros between "&#" or "&#x"
// and ";".
bool IsNulReference(const Units& units, std::size_t index) {
  if (!units.At(index, "&#")) return false;
  std::size_t at = index + 2;
  const bool hex = at < units.size() && (units[at] == 'x' || units[at] == 'X');
  if (hex) ++at;
  const std::size_t first = at;
  bool allZero = true;
  for (; at < units.size() && IsDigit(units[at], hex); ++at) allZero = allZero && units[at] == '0';
  return at > first && allZero && at < units.size() && units[at] == ';';
}

// The index past the document type declaration starting at `index` ("<!DOCTYPE"), its
// internal subset and the quoted texts in it included.
std::size_t PastDoctype(const Units& units, std::size_t index) {
  int depth = 0;
  for (std::size_t at = index + 2; at < units.size(); ++at) {
    const char32_t c = units[at];
    if (c == '"' || c == '\'') {
      const char quote[2] = {static_cast<char>(c), 0};
      at = units.Past(at + 1, quote) - 1;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == '>' && depth <= 0) {
      return at + 1;
    }
  }
  return units.size();
}

// Whether some "&" anywhere in the document, context aside, starts a reference to U+0000.
// Only then does the context (comment, CDATA, tag) matter. A search for the byte of "&" with
// memchr passes over everything else, so a document without such a reference costs a
// fraction of its parse.
bool AnyNulReferenceCandidate(const Units& units, std::span<const std::uint8_t> bytes) {
  const std::size_t width = units.width();
  const std::uint8_t* const begin = bytes.data();
  const std::uint8_t* const end = begin + units.size() * width;
  for (const std::uint8_t* at = begin; at < end;) {
    const auto* hit = static_cast<const std::uint8_t*>(std::memchr(at, '&', static_cast<std::size_t>(end - at)));
    if (!hit) return false;
    const std::size_t unit = static_cast<std::size_t>(hit - begin) / width;
    if (units[unit] == '&' && IsNulReference(units, unit)) return true;
    at = hit + 1;
  }
  return false;
}

}  // namespace

std::optional<std::size_t> FindNulReference(std::span<const std::uint8_t> bytes) {
  const Units units(bytes);
  if (!AnyNulReferenceCandidate(units, bytes)) return std::nullopt;
  bool inTag = false;
  char32_t quote = 0;  // inside an attribute value of a tag
  for (std::size_t at = 0; at < units.size();) {
    const char32_t c = units[at];
    if (inTag) {
      if (quote) {
        if (c == quote) quote = 0;
        else if (c == '&' && IsNulReference(units, at)) return at;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        inTag = false;
      }
      ++at;
      continue;
    }
    if (c == '<') {
      if (units.At(at, "<!--")) at = units.Past(at + 4, "-->");
      else if (units.At(at, "<![CDATA[")) at = units.Past(at + 9, "]]>");
      else if (units.At(at, "<?")) at = units.Past(at + 2, "?>");
      else if (units.At(at, "<!")) at = PastDoctype(units, at);
      else {
        inTag = true;
        ++at;
      }
      continue;
    }
    if (c == '&' && IsNulReference(units, at)) return at;
    ++at;
  }
  return std::nullopt;
}

}  // namespace Palvo::plist_xml
