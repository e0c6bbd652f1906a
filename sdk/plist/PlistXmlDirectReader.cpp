// Each rule below accepts a part of what pugixml (with the reader's options) accepts and
// yields what the pugixml reader makes of it; where pugixml would do anything else (another
// encoding, a node the reader refuses or skips, an error), the document is left to it.
//
//   encoding     pugixml takes a document for UTF-8 unless its first bytes are a byte-order
//                mark or a UTF-16/32 "<", or it starts with a declaration naming Latin-1:
//                such documents (a NUL byte anywhere, a declaration naming any encoding but
//                UTF-8) are left.
//   declaration  "<?xml" and white space at the very start, up to the first "?>"; pugixml
//                skips it.
//   prolog and   white space and comments (which pugixml keeps as nodes beside the root,
//   epilog       where the reader never looks); before the root, one document type with
//                quoted parts but no "<" (no internal subset), which pugixml skips.
//   root         any ASCII name, attributes of the form name="value" or name='value'
//                separated by white space, then white space around one value element.
//   values       no attributes; "dict" and "array" hold white space and child elements
//                (pugixml drops white space between elements, and white space alone in an
//                element is an empty container to the reader); the others hold text, which
//                pugixml embeds in the element: "&lt;", "&gt;", "&amp;", "&quot;", "&apos;",
//                "&#N;" and "&#xH;" (a character other than NUL and the surrogates) are
//                decoded, CR LF and CR become LF; anything else after "&" is left.
//   end tags     "</name>" exactly.
//
// Values are read as the pugixml reader reads them, with the same text functions; a value
// it refuses (malformed text, a duplicate key, nesting too deep, text that is not UTF-8) is
// left, so that the pugixml reader reports it.
#include "sdk/plist/PlistXmlDirectReader.h"

#include <array>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistError.h"
#include "sdk/plist/PlistText.h"
#include "sdk/plist/PlistUnicode.h"

namespace Palvo::plist_xml {

namespace {

// Thrown when the document is left to the pugixml reader.
struct LeftToPugixml {};

[[noreturn]] void Leave() { throw LeftToPugixml{}; }

// XML white space, as pugixml has it.
constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// ASCII name characters. pugixml also takes every byte from 0x80 on as one: a name that
// runs into such a byte is left.
constexpr bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
constexpr bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Bytes that end a run of plain text: markup, a reference, a carriage return (line ends are
// normalised) and NUL (to pugixml the end of the document).
constexpr std::array<bool, 256> MakeTextStops() {
  std::array<bool, 256> stops{};
  stops['<'] = stops['&'] = stops['\r'] = stops['\0'] = true;
  return stops;
}
constexpr std::array<bool, 256> kTextStops = MakeTextStops();

bool IsTextStop(char c) { return kTextStops[static_cast<unsigned char>(c)]; }

bool IsUtf8(std::string_view text) {
  if (plist_unicode::IsAscii(text)) return true;
  for (std::size_t pos = 0; pos < text.size();) {
    if (plist_unicode::DecodeUtf8(text, pos) == plist_unicode::kInvalid) return false;
  }
  return true;
}

enum class Element { Dict, Array, String, Integer, Real, Date, Data, True, False, Null, Other };

Element ElementOf(std::string_view name) {
  switch (name.size()) {
    case 4:
      if (name == "dict") return Element::Dict;
      if (name == "data") return Element::Data;
      if (name == "date") return Element::Date;
      if (name == "real") return Element::Real;
      if (name == "true") return Element::True;
      if (name == "null") return Element::Null;
      break;
    case 5:
      if (name == "array") return Element::Array;
      if (name == "false") return Element::False;
      break;
    case 6:
      if (name == "string") return Element::String;
      break;
    case 7:
      if (name == "integer") return Element::Integer;
      break;
    default: break;
  }
  return Element::Other;
}

class DirectReader {
 public:
  DirectReader(const char* begin, const char* end) : p_(begin), end_(end) {}

  void ReadDocument(PlistValue& out) {
    if (p_ == end_) Leave();
    const auto first = static_cast<unsigned char>(p_[0]);
    if (first == 0x00 || first == 0xEF || first == 0xFE || first == 0xFF) Leave();
    if (Left() >= 2 && p_[1] == '\0') Leave();
    if (Next("<?xml") && Left() > 5 && IsSpace(p_[5])) SkipDeclaration();
    for (bool doctype = false;;) {
      SkipSpace();
      if (Next("<!--")) {
        SkipComment();
      } else if (!doctype && Next("<!DOCTYPE") && Left() > 9 && IsSpace(p_[9])) {
        SkipDoctype();
        doctype = true;
      } else {
        break;
      }
    }
    if (!AtElement()) Leave();
    ++p_;
    const std::string_view root = Name();
    SkipRootAttributes();
    SkipSpace();
    if (!AtElement()) Leave();
    ReadValue(out);
    SkipSpace();
    CloseTag(root);
    for (;;) {
      SkipSpace();
      if (p_ == end_) return;
      if (!Next("<!--")) Leave();
      SkipComment();
    }
  }

 private:
  std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

  bool Next(std::string_view literal) const {
    return Left() >= literal.size() && std::memcmp(p_, literal.data(), literal.size()) == 0;
  }

  // At "<" and the start of a name.
  bool AtElement() const { return Left() >= 2 && p_[0] == '<' && IsNameStart(p_[1]); }

  void SkipSpace() {
    while (p_ != end_ && IsSpace(*p_)) ++p_;
  }

  // The name that starts at p_ (whose first character is a name start).
  std::string_view Name() {
    const char* start = p_++;
    while (p_ != end_ && IsNameChar(*p_)) ++p_;
    if (p_ != end_ && static_cast<unsigned char>(*p_) >= 0x80) Leave();
    return {start, static_cast<std::size_t>(p_ - start)};
  }

  // Past the first `terminator` from p_ on; a NUL on the way, or none, is left.
  void SkipPast(std::string_view terminator) {
    for (const char* q = p_; static_cast<std::size_t>(end_ - q) >= terminator.size(); ++q) {
      if (*q == '\0') Leave();
      if (std::memcmp(q, terminator.data(), terminator.size()) == 0) {
        p_ = q + terminator.size();
        return;
      }
    }
    Leave();
  }

  // "<?xml" and white space, up to the first "?>". pugixml reads the encoding from the first
  // "en" before the first "?"; only UTF-8 is read here.
  void SkipDeclaration() {
    bool encoding = false;
    for (const char* q = p_ + 5; q != end_; ++q) {
      if (*q == '\0') Leave();
      if (*q == '?') {
        if (q + 1 == end_ || q[1] != '>') Leave();
        p_ = q + 2;
        return;
      }
      if (!encoding && *q == 'e' && q + 1 != end_ && q[1] == 'n') {
        const std::string_view rest(q, static_cast<std::size_t>(end_ - q));
        constexpr std::string_view kName = "encoding=";
        constexpr std::string_view kUtf8 = "utf-8";
        if (rest.size() < kName.size() + kUtf8.size() + 2 || !rest.starts_with(kName)) Leave();
        const char quote = rest[kName.size()];
        if (quote != '"' && quote != '\'') Leave();
        for (std::size_t i = 0; i < kUtf8.size(); ++i) {
          const char c = rest[kName.size() + 1 + i];
          if (c != kUtf8[i] && !(c >= 'A' && c <= 'Z' && c - 'A' + 'a' == kUtf8[i])) Leave();
        }
        if (rest[kName.size() + 1 + kUtf8.size()] != quote) Leave();
        encoding = true;
        q += kName.size() + kUtf8.size() + 1;
      }
    }
    Leave();
  }

  // "<!--" up to the first "-->".
  void SkipComment() {
    p_ += 4;
    SkipPast("-->");
  }

  // "<!DOCTYPE" and white space up to ">", quoted parts skipped whole; a "<" (an internal
  // subset) is left.
  void SkipDoctype() {
    for (const char* q = p_ + 9; q != end_; ++q) {
      const char c = *q;
      if (c == '>') {
        p_ = q + 1;
        return;
      }
      if (c == '<' || c == '\0') Leave();
      if (c == '"' || c == '\'') {
        const void* close = std::memchr(q + 1, c, static_cast<std::size_t>(end_ - q - 1));
        if (!close) Leave();
        const char* closing = static_cast<const char*>(close);
        if (std::memchr(q + 1, '\0', static_cast<std::size_t>(closing - q - 1))) Leave();
        q = closing;
      }
    }
    Leave();
  }

  // The root's attributes up to the ">" of its start tag; a root without content holds no
  // value, which is left.
  void SkipRootAttributes() {
    for (;;) {
      if (p_ == end_) Leave();
      if (*p_ == '>') {
        ++p_;
        return;
      }
      if (!IsSpace(*p_)) Leave();
      SkipSpace();
      if (p_ == end_) Leave();
      if (*p_ == '>') continue;
      if (!IsNameStart(*p_)) Leave();
      Name();
      if (Left() < 2 || p_[0] != '=' || (p_[1] != '"' && p_[1] != '\'')) Leave();
      const char quote = p_[1];
      p_ += 2;
      const void* close = std::memchr(p_, quote, Left());
      if (!close) Leave();
      const char* closing = static_cast<const char*>(close);
      if (std::memchr(p_, '\0', static_cast<std::size_t>(closing - p_))) Leave();
      p_ = closing + 1;
    }
  }

  // "</name>".
  void CloseTag(std::string_view name) {
    if (Left() < name.size() + 3 || p_[0] != '<' || p_[1] != '/' ||
        std::memcmp(p_ + 2, name.data(), name.size()) != 0 || p_[name.size() + 2] != '>') {
      Leave();
    }
    p_ += name.size() + 3;
  }

  // The text from p_ to the next "<", decoded; the view lasts until the next call.
  std::string_view Text() {
    const char* start = p_;
    const char* q = p_;
    while (q != end_ && !IsTextStop(*q)) ++q;
    if (q == end_) Leave();
    if (*q == '<') {
      p_ = q;
      return {start, static_cast<std::size_t>(q - start)};
    }
    text_.assign(start, q);
    for (;;) {
      if (q == end_) Leave();
      const char c = *q;
      if (c == '<') break;
      if (c == '\0') Leave();
      if (c == '\r') {
        text_ += '\n';
        ++q;
        if (q != end_ && *q == '\n') ++q;
      } else if (c == '&') {
        q = Reference(q);
      } else {
        const char* run = q;
        while (q != end_ && !IsTextStop(*q)) ++q;
        text_.append(run, q);
      }
    }
    p_ = q;
    return text_;
  }

  // Appends the character of the reference at `q` ("&") to text_; returns the position
  // after it.
  const char* Reference(const char* q) {
    const std::string_view rest(q, static_cast<std::size_t>(end_ - q));
    struct Named {
      std::string_view text;
      char character;
    };
    static constexpr Named kNamed[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const Named& named : kNamed) {
      if (rest.starts_with(named.text)) {
        text_ += named.character;
        return q + named.text.size();
      }
    }
    if (!rest.starts_with("&#")) Leave();
    const bool hex = rest.size() > 2 && rest[2] == 'x';
    std::size_t pos = hex ? 3 : 2;
    const std::size_t maxDigits = hex ? 6 : 7;
    char32_t codePoint = 0;
    std::size_t digits = 0;
    for (; pos < rest.size() && digits <= maxDigits; ++pos, ++digits) {
      const char c = rest[pos];
      if (c >= '0' && c <= '9') {
        codePoint = codePoint * (hex ? 16 : 10) + static_cast<char32_t>(c - '0');
      } else if (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
        codePoint = codePoint * 16 + static_cast<char32_t>((c | ' ') - 'a' + 10);
      } else {
        break;
      }
    }
    if (digits == 0 || digits > maxDigits || pos == rest.size() || rest[pos] != ';') Leave();
    if (codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      Leave();
    }
    plist_unicode::AppendUtf8(text_, codePoint);
    return q + pos + 1;
  }

  // The text of a text element whose start tag has been read, and its end tag.
  std::string_view TextElement(std::string_view name, bool empty) {
    if (empty) return {};
    const std::string_view text = Text();
    CloseTag(name);
    return text;
  }

  // A value element at p_ ("<" and a name).
  void ReadValue(PlistValue& out) {
    ++p_;
    const std::string_view name = Name();
    bool empty = false;
    if (Left() >= 2 && p_[0] == '/' && p_[1] == '>') {
      empty = true;
      p_ += 2;
    } else if (p_ != end_ && *p_ == '>') {
      ++p_;
    } else {
      Leave();
    }
    PlistValue::Storage& storage = out.storage();
    switch (ElementOf(name)) {
      case Element::Dict: {
        PlistDictionary& dictionary = storage.emplace<PlistDictionary>();
        if (depth_ >= PLVPlist::kMaxNesting) Leave();
        if (!empty) ReadDictionary(dictionary);
        return;
      }
      case Element::Array: {
        PlistArray& items = storage.emplace<PlistArray>();
        if (depth_ >= PLVPlist::kMaxNesting) Leave();
        if (!empty) ReadArray(items);
        return;
      }
      case Element::String: {
        const std::string_view text = TextElement(name, empty);
        if (!IsUtf8(text)) Leave();
        storage.emplace<std::string>(text);
        return;
      }
      case Element::Integer:
        storage = plist_text::ParseInteger(TextElement(name, empty));
        return;
      case Element::Real:
        storage = plist_text::ParseReal(TextElement(name, empty));
        return;
      case Element::Date:
        storage = plist_text::ParseDate(TextElement(name, empty));
        return;
      case Element::Data:
        storage = plist_text::DecodeBase64(TextElement(name, empty));
        return;
      case Element::True:
      case Element::False:
      case Element::Null:
        if (!empty) CloseTag(name);
        if (name == "null") {
          storage = nullptr;
        } else {
          storage = name == "true";
        }
        return;
      case Element::Other: break;
    }
    Leave();
  }

  // The content of a container up to its end tag, read at p_.
  template <typename Visit>
  void ReadChildren(std::string_view name, Visit&& visit) {
    for (;;) {
      SkipSpace();
      if (Left() >= 2 && p_[0] == '<' && p_[1] == '/') break;
      if (!AtElement()) Leave();
      visit();
    }
    CloseTag(name);
  }

  // Items are gathered in the level's scratch list and moved into an array allocated once.
  void ReadArray(PlistArray& items) {
    const std::size_t level = static_cast<std::size_t>(depth_++);
    if (items_.size() <= level) items_.resize(level + 1);
    ReadChildren("array", [&] {
      std::vector<PlistValue>& scratch = items_[level];
      PlistValue& item = scratch.emplace_back();
      ReadValue(item);
      if (item.IsNull()) items_[level].pop_back();
    });
    std::vector<PlistValue>& scratch = items_[level];
    items.assign(std::make_move_iterator(scratch.begin()), std::make_move_iterator(scratch.end()));
    scratch.clear();
    --depth_;
  }

  // Key elements and values, gathered like array items; a null value drops its entry (and
  // its key is not examined).
  void ReadDictionary(PlistDictionary& dictionary) {
    const std::size_t level = static_cast<std::size_t>(depth_++);
    if (entries_.size() <= level) entries_.resize(level + 1);
    ReadChildren("dict", [&] {
      if (!Next("<key")) Leave();
      p_ += 4;
      bool empty = false;
      if (Left() >= 2 && p_[0] == '/' && p_[1] == '>') {
        empty = true;
        p_ += 2;
      } else if (p_ != end_ && *p_ == '>') {
        ++p_;
      } else {
        Leave();
      }
      PlistDictionary::Entry& entry = entries_[level].emplace_back();
      entry.key.assign(TextElement("key", empty));
      SkipSpace();
      if (!AtElement()) Leave();
      ReadValue(entry.value);
      if (entry.value.IsNull()) {
        entries_[level].pop_back();
      } else if (!IsUtf8(entry.key)) {
        Leave();
      }
    });
    std::vector<PlistDictionary::Entry>& scratch = entries_[level];
    dictionary.reserve(scratch.size());
    for (PlistDictionary::Entry& entry : scratch) {
      PlistValue* slot = dictionary.TryAdd(std::move(entry.key));
      if (!slot) Leave();
      *slot = std::move(entry.value);
    }
    scratch.clear();
    --depth_;
  }

  const char* p_;
  const char* end_;
  std::string text_;  // decoded text
  int depth_ = 0;     // containers open
  std::vector<std::vector<PlistValue>> items_;                // per level
  std::vector<std::vector<PlistDictionary::Entry>> entries_;  // per level
};

}  // namespace

bool TryReadDirect(std::span<const std::uint8_t> bytes, PlistValue& out) {
  const char* begin = reinterpret_cast<const char*>(bytes.data());
  try {
    DirectReader(begin, begin + bytes.size()).ReadDocument(out);
    return true;
  } catch (const LeftToPugixml&) {
  } catch (const PlistError&) {
  } catch (const std::bad_alloc&) {
  }
  return false;
}

}  // namespace Palvo::plist_xml
