/*
 * Turns a PlistValue tree into XML property-list text in one depth-first walk that appends to a
 * single string. Compose picks the element from the type the value holds and calls itself one
 * level deeper for the contents of dictionaries and arrays. Strings and keys pass through the
 * escaping step, while numbers, dates and Base64 are appended as they are. The level sets the
 * indentation and also enforces the nesting limit. A refusal throws from the middle of the walk,
 * so a caller gets either the whole document or a PlistError.
 */
#include "sdk/plist/PlistXmlWriter.h"

#include <cstdio>
#include <string_view>
#include <type_traits>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistError.h"
#include "engine/core/text/Base64.h"
#include "engine/core/text/DateText.h"
#include "engine/core/text/Utf8.h"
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

class Writer {
 public:
  // Good for one call per Writer, because the result is moved out of the buffer. The value starts
  // at level 1, since the plist tags themselves stand unindented at level 0.
  std::string Write(const PlistValue& value) {
    out_.append(kProlog);
    Compose(value, 1);
    out_.append(kEpilog);
    return std::move(out_);
  }

 private:
  void Indent(int level) { out_.append(static_cast<std::size_t>(2 * level), ' '); }

  // Escapes the markup characters and a carriage return (which a reader would otherwise
  // turn into a line feed); refuses what XML cannot carry.
  void AppendText(std::string_view text) {
    // Start of the run not yet copied. For "a&b", the escape at position 1 first copies "a", then
    // adds "&amp;" and moves this to 2; the last flush copies "b".
    std::size_t plainFrom = 0;
    const auto flush = [&](std::size_t upTo) { out_.append(text, plainFrom, upTo - plainFrom); };
    for (std::size_t pos = 0; pos < text.size();) {
      const unsigned char c = static_cast<unsigned char>(text[pos]);
      const char* escape = nullptr;
      // Quotes need no escape because the text stands only between tags, not in an attribute.
      // Escaping '>' also covers "]]>", which XML forbids in character data.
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
      // Quick path for ASCII from the space up. Tabs, line feeds and other control bytes go on to
      // the decoder, so that XmlCanCarry decides on them: byte 0x01 is refused as U+0001.
      if (c >= 0x20 && c < 0x80) {
        ++pos;
        continue;
      }
      // Kept for the error message, since pos has moved past the character by the time it is
      // checked.
      const std::size_t at = pos;
      const engine::text::Utf8Sequence sequence = engine::text::DecodeUtf8(text, pos);
      if (!sequence.valid) Refuse(PlistErrorKind::Argument, "text is not valid UTF-8");
      pos += sequence.length;
      const char32_t codePoint = sequence.codePoint;
      if (!XmlCanCarry(codePoint)) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
        Refuse(PlistErrorKind::Argument, "character " + std::string(name) + " at byte " +
                                             std::to_string(at) + " cannot be written in XML");
      }
    }
    flush(text.size());
  }

  void TextElement(std::string_view name, std::string_view text, int level) {
    Indent(level);
    if (text.empty()) {
      out_ += '<';
      out_.append(name);
      out_ += "/>\n";
      return;
    }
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
  void PlainElement(std::string_view name, int level, Fill fill) {
    Indent(level);
    out_ += '<';
    out_.append(name);
    out_ += '>';
    fill(out_);
    out_ += "</";
    out_.append(name);
    out_ += ">\n";
  }

  // Containers below the plist element sit at levels 1 and deeper; the readers take
  // kMaxNesting levels, so the writer refuses what they would refuse.
  static void CheckNesting(int level) {
    // A container at exactly kMaxNesting is still written. The check comes before any output or
    // recursion for that container, empty ones included, so it also bounds how deep Compose can
    // call itself.
    if (level > PLVPlist::kMaxNesting) {
      Refuse(PlistErrorKind::Limit,
             "containers nested deeper than " + std::to_string(PLVPlist::kMaxNesting) + " levels");
    }
  }

  void OpenContainer(std::string_view name, int level) {
    Indent(level);
    out_ += '<';
    out_.append(name);
    out_ += ">\n";
  }

  void CloseContainer(std::string_view name, int level) {
    Indent(level);
    out_ += "</";
    out_.append(name);
    out_ += ">\n";
  }

  void EmptyElement(std::string_view name, int level) {
    Indent(level);
    out_ += '<';
    out_.append(name);
    out_ += "/>\n";
  }

  void Compose(const PlistValue& value, int level) {
    // Branches match the exact type, so a bool is not taken for an integer. The chain has no final
    // else: a new alternative in the storage needs its own branch, or it would be left out without
    // an error and leave its key without a value.
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            // Null gives the same bytes as an empty string, so the output does not tell the two
            // apart.
            EmptyElement("string", level);
          } else if constexpr (std::is_same_v<T, std::string>) {
            TextElement("string", v, level);
          } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
            PlainElement("integer", level, [&](std::string& out) { plist_text::AppendInteger(out, v); });
          } else if constexpr (std::is_same_v<T, PlistDictionary>) {
            CheckNesting(level);
            if (v.empty()) return EmptyElement("dict", level);
            OpenContainer("dict", level);
            for (const auto& entry : v) {
              TextElement("key", entry.key, level + 1);
              Compose(entry.value, level + 1);
            }
            CloseContainer("dict", level);
          } else if constexpr (std::is_same_v<T, PlistArray>) {
            CheckNesting(level);
            if (v.empty()) return EmptyElement("array", level);
            OpenContainer("array", level);
            for (const PlistValue& item : v) Compose(item, level + 1);
            CloseContainer("array", level);
          } else if constexpr (std::is_same_v<T, PlistData>) {
            PlainElement("data", level, [&](std::string& out) { engine::text::AppendBase64(out, v); });
          } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            PlainElement("real", level, [&](std::string& out) {
              // Widening lets both types share one formatter; 0.1f arrives there as about
              // 0.10000000149.
              plist_text::AppendReal(out, static_cast<double>(v));
            });
          } else if constexpr (std::is_same_v<T, PlistDate>) {
            PlainElement("date", level, [&](std::string& out) { engine::text::AppendDate(out, v); });
          } else if constexpr (std::is_same_v<T, bool>) {
            EmptyElement(v ? "true" : "false", level);
          }
        },
        value.storage());
  }

  std::string out_;
};

}  // namespace

std::string Write(const PlistValue& value) { return Writer().Write(value); }

}  // namespace Palvo::plist_xml
