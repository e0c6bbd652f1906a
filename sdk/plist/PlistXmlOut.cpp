#include "sdk/plist/PlistXmlOut.h"

#include <cstdio>

#include "engine/core/text/Base64.h"
#include "engine/core/text/DateText.h"
#include "engine/core/text/Utf8.h"
#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistError.h"
#include "sdk/plist/PlistText.h"

namespace Palvo::plist_xml {

namespace {

constexpr std::string_view kProlog =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr std::string_view kEpilog = "</plist>";

[[noreturn]] void Refuse(PlistErrorKind kind, const std::string& message) {
  throw PlistError(kind, "XML property list: " + message);
}

// Characters of XML 1.0: tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to
// U+FFFD, U+10000 up (surrogates never decode from valid UTF-8).
bool XmlCanCarry(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

void XmlOut::Prolog() { out_.append(kProlog); }

void XmlOut::Epilog() { out_.append(kEpilog); }

// Escapes the markup characters and a carriage return (which a reader would otherwise turn
// into a line feed); refuses what XML cannot carry.
void XmlOut::AppendText(std::string_view text) {
  std::size_t plainFrom = 0;
  const auto flush = [&](std::size_t upTo) { out_.append(text, plainFrom, upTo - plainFrom); };
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    const char* escape = nullptr;
    switch (c) {
      case '&': escape = "&amp;"; break;
      case '<': escape = "&lt;"; break;
      case '>': escape = "&gt;"; break;
      case '\r': escape = "&#xD;"; break;
      default: break;
    }
    if (escape) {
      flush(pos);
      out_ += escape;
      plainFrom = ++pos;
      continue;
    }
    if (c >= 0x20 && c < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t at = pos;
    const engine::text::Utf8Sequence sequence = engine::text::DecodeUtf8(text, pos);
    if (!sequence.valid) Refuse(PlistErrorKind::Argument, "text is not valid UTF-8");
    pos += sequence.length;
    const char32_t codePoint = sequence.codePoint;
    if (!XmlCanCarry(codePoint)) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
      Refuse(PlistErrorKind::Argument,
             "character " + std::string(name) + " at byte " + std::to_string(at) + " cannot be written in XML");
    }
  }
  flush(text.size());
}

void XmlOut::TextElement(std::string_view name, std::string_view text, int level) {
  if (text.empty()) return EmptyElement(name, level);
  Indent(level);
  out_ += '<';
  out_.append(name);
  out_ += '>';
  AppendText(text);
  out_ += "</";
  out_.append(name);
  out_ += ">\n";
}

// An element holding text that needs no escaping (numbers, dates, Base64).
template <typename Fill>
void XmlOut::PlainElement(std::string_view name, int level, Fill fill) {
  Indent(level);
  out_ += '<';
  out_.append(name);
  out_ += '>';
  fill();
  out_ += "</";
  out_.append(name);
  out_ += ">\n";
}

void XmlOut::Integer(std::int64_t value, int level) {
  PlainElement("integer", level, [&] { plist_text::AppendInteger(out_, value); });
}

void XmlOut::Real(double value, int level) {
  PlainElement("real", level, [&] { plist_text::AppendReal(out_, value); });
}

void XmlOut::Date(PlistDate value, int level) {
  PlainElement("date", level, [&] { engine::text::AppendDate(out_, value); });
}

void XmlOut::Data(std::span<const std::uint8_t> bytes, int level) {
  PlainElement("data", level, [&] { engine::text::AppendBase64(out_, bytes); });
}

void XmlOut::EmptyElement(std::string_view name, int level) {
  Indent(level);
  out_ += '<';
  out_.append(name);
  out_ += "/>\n";
}

// Containers below the plist element sit at levels 1 and deeper; the readers take
// kMaxNesting levels, so the writer refuses what they would refuse.
bool XmlOut::OpenContainer(std::string_view name, int level, std::uint64_t count) {
  if (level > PLVPlist::kMaxNesting) {
    Refuse(PlistErrorKind::Limit, "containers nested deeper than " + std::to_string(PLVPlist::kMaxNesting) + " levels");
  }
  if (count == 0) {
    EmptyElement(name, level);
    return false;
  }
  Indent(level);
  out_ += '<';
  out_.append(name);
  out_ += ">\n";
  return true;
}

void XmlOut::CloseContainer(std::string_view name, int level) {
  Indent(level);
  out_ += "</";
  out_.append(name);
  out_ += ">\n";
}

}  // namespace Palvo::plist_xml
