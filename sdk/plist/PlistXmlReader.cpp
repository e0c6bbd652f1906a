// The value is the first child node of the document element (whose name is not examined).
// A node is read by its name: "dict", "array", "string", "integer", "real", "date", "data",
// "true", "false", "null"; anything else, comments and stray text included, is an error. A
// "dict" holds key/value pairs of nodes; a value that reads as null is left out of its
// container.
//
// Documents are parsed with parse_embed_pcdata: the text that starts an element is kept in
// the element itself instead of a child node, which halves the nodes of a property list.
// The reader treats that text as the element's first child, so documents loaded without
// the option (readXml of a caller's document) read the same.
#include "sdk/plist/PlistXmlReader.h"

#include <pugixml.hpp>
#include <string>
#include <optional>
#include <string_view>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistError.h"
#include "sdk/plist/PlistText.h"
#include "engine/core/text/Utf8.h"
#include "sdk/plist/PlistXmlNulReference.h"

namespace Palvo::plist_xml {

namespace {

// Comments and processing instructions become nodes (so that they can be refused); white
// space between elements does not, but an element whose only content is white space keeps
// it ("<string> </string>" is a space).
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                   pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

bool IsWhiteSpace(const char* text) {
  for (const char* c = text; *c; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') return false;
  }
  return true;
}

bool IsText(const pugi::xml_node& node) {
  const pugi::xml_node_type type = node.type();
  return type == pugi::node_pcdata || type == pugi::node_cdata;
}

// The content of a container element. White-space text that is an element's only content
// is layout, not content (as in "<dict>\n</dict>"); between siblings it never becomes a
// node. Any other text in a container is a child of its own, "#text", which no reading
// accepts: `leadingText` says that the first child is such text.
struct Content {
  bool leadingText = false;
  pugi::xml_node first;
};

Content ContentOf(const pugi::xml_node& element) {
  const char* embedded = element.value();
  const pugi::xml_node first = element.first_child();
  if (*embedded) {
    if (!first && IsWhiteSpace(embedded)) return Content{};
    return Content{true, first};
  }
  if (first && !first.next_sibling() && first.type() == pugi::node_pcdata &&
      IsWhiteSpace(first.value())) {
    return Content{};
  }
  return Content{false, first};
}

std::string NodeName(const pugi::xml_node& node) {
  switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pi: return node.name();
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    case pugi::node_doctype: return "#doctype";
    default: return "#node";
  }
}

[[noreturn]] void Unsupported(const std::string& name) {
  throw PlistError(PlistErrorKind::Unsupported, "Plist Node `" + name + "' is not supported");
}

void CheckUtf8(std::string_view text) {
  if (!engine::text::IsWellFormedUtf8(text))
    throw PlistError(PlistErrorKind::Format, "XML property list: text is not valid UTF-8");
}

// Exact name comparison, inlined: names are short and compared for every node.
template <std::size_t N>
bool NameIs(const char* name, const char (&expected)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (name[i] != expected[i]) return false;
  }
  return true;
}

class Reader {
 public:
  // Reads `node` into `out` (in place, so that containers are not moved on the way up).
  void ReadNode(const pugi::xml_node& node, PlistValue& out) {
    PlistValue::Storage& storage = out.storage();
    if (node.type() != pugi::node_element) Unsupported(NodeName(node));
    const char* name = node.name();
    switch (name[0]) {
      case 'a':
        if (NameIs(name, "array")) return ReadArray(node, storage.emplace<PlistArray>());
        break;
      case 'd':
        if (NameIs(name, "dict")) return ReadDictionary(node, storage.emplace<PlistDictionary>());
        if (NameIs(name, "data")) {
          storage = plist_text::DecodeBase64(Text(node));
          return;
        }
        if (NameIs(name, "date")) {
          storage = plist_text::ParseDate(Text(node));
          return;
        }
        break;
      case 'f':
        if (NameIs(name, "false")) {
          storage = false;
          return;
        }
        break;
      case 'i':
        if (NameIs(name, "integer")) {
          storage = plist_text::ParseInteger(Text(node));
          return;
        }
        break;
      case 'n':
        if (NameIs(name, "null")) {
          storage = nullptr;
          return;
        }
        break;
      case 'r':
        if (NameIs(name, "real")) {
          storage = plist_text::ParseReal(Text(node));
          return;
        }
        break;
      case 's':
        if (NameIs(name, "string")) {
          storage.emplace<std::string>(StringText(node));
          return;
        }
        break;
      case 't':
        if (NameIs(name, "true")) {
          storage = true;
          return;
        }
        break;
      default: break;
    }
    Unsupported(name);
  }

 private:
  // Counts one level of container nesting for the lifetime of a container's reading.
  class Nesting {
   public:
    explicit Nesting(int& depth) : depth_(depth) {
      if (depth_ >= PLVPlist::kMaxNesting) {
        throw PlistError(PlistErrorKind::Limit,
                         "XML property list: containers nested deeper than " +
                             std::to_string(PLVPlist::kMaxNesting) + " levels");
      }
      ++depth_;
    }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    int& depth_;
  };

  // All descendant text of `element`, in document order (comments and instructions
  // excluded). The usual element holds its text itself or in its one text child, which is
  // returned where it stands; other text is gathered in `scratch_`, so that a view lasts
  // until the next call. Walks without recursion: the nesting inside an element is not
  // bounded.
  std::string_view Text(const pugi::xml_node& element) {
    const char* embedded = element.value();
    const pugi::xml_node first = element.first_child();
    if (!first) return embedded;
    if (!*embedded && !first.next_sibling() && IsText(first)) return first.value();
    scratch_.assign(embedded);
    pugi::xml_node current = first;
    while (current && current != element) {
      if (IsText(current) || current.type() == pugi::node_element) scratch_ += current.value();
      if (current.first_child()) {
        current = current.first_child();
        continue;
      }
      while (current != element && !current.next_sibling()) current = current.parent();
      if (current != element) current = current.next_sibling();
    }
    return scratch_;
  }

  std::string_view StringText(const pugi::xml_node& element) {
    const std::string_view text = Text(element);
    CheckUtf8(text);
    return text;
  }

  // Children are read in one walk along their siblings. Counting them all first (for the
  // allocation) would be a second walk over a large container, jumping over every subtree:
  // only the first kCountedChildren are counted, and a larger container grows as it is read.
  static constexpr std::size_t kCountedChildren = 64;

  static std::size_t CountChildren(pugi::xml_node child, std::size_t limit) {
    std::size_t children = 0;
    for (; child && children < limit; child = child.next_sibling()) ++children;
    return children;
  }

  void ReadArray(const pugi::xml_node& node, PlistArray& items) {
    Nesting nesting(depth_);
    const Content content = ContentOf(node);
    if (content.leadingText) Unsupported("#text");
    items.reserve(CountChildren(content.first, kCountedChildren));
    for (pugi::xml_node child = content.first; child; child = child.next_sibling()) {
      ReadNode(child, items.emplace_back());
      if (items.back().IsNull()) items.pop_back();
    }
  }

  // Pairs of a "key" node and a value node. The even-count rule comes first: an odd count is
  // reported instead of any other fault of the dictionary's children. Children are counted
  // only when a fault shows up (a missing last value, or an error from the pairs), so that a
  // good dictionary is walked once.
  void ReadDictionary(const pugi::xml_node& node, PlistDictionary& dictionary) {
    Nesting nesting(depth_);
    const Content content = ContentOf(node);
    if (content.leadingText) {
      if (ChildCount(content) % 2 != 0) OddChildren();
      throw PlistError(PlistErrorKind::Format, "expected a key node");
    }
    dictionary.reserve(CountChildren(content.first, kCountedChildren) / 2);
    try {
      ReadPairs(content.first, dictionary);
    } catch (...) {
      if (ChildCount(content) % 2 != 0) OddChildren();
      throw;
    }
  }

  void ReadPairs(pugi::xml_node key, PlistDictionary& dictionary) {
    PlistValue value;
    while (key) {
      if (key.type() != pugi::node_element || !NameIs(key.name(), "key")) {
        throw PlistError(PlistErrorKind::Format, "expected a key node");
      }
      const pugi::xml_node valueNode = key.next_sibling();
      if (!valueNode) OddChildren();
      ReadNode(valueNode, value);
      // The key's text is read (and checked) only for a value that is kept.
      if (!value.IsNull()) {
        PlistValue* slot = dictionary.TryAdd(std::string(StringText(key)));
        if (!slot) {
          throw PlistError(PlistErrorKind::DuplicateKey,
                           "XML property list: duplicate dictionary key '" +
                               std::string(StringText(key)) + "'");
        }
        *slot = std::move(value);
      }
      key = valueNode.next_sibling();
    }
  }

  static std::size_t ChildCount(const Content& content) {
    return (content.leadingText ? 1 : 0) + CountChildren(content.first, SIZE_MAX);
  }

  [[noreturn]] static void OddChildren() {
    throw PlistError(PlistErrorKind::Format,
                     "Dictionary elements must have an even number of child nodes");
  }

  std::string scratch_;
  int depth_ = 0;
};

}  // namespace

PlistValue Read(const pugi::xml_document& document) {
  const pugi::xml_node root = document.document_element();
  if (!root) {
    throw PlistError(PlistErrorKind::Format, "XML property list: the document has no element");
  }
  const Content content = ContentOf(root);
  if (content.leadingText) Unsupported("#text");
  if (!content.first) {
    throw PlistError(PlistErrorKind::Format,
                     "XML property list: the <" + std::string(root.name()) +
                         "> element holds no value");
  }
  PlistValue value;
  Reader().ReadNode(content.first, value);
  return value;
}

namespace {

void RefuseNulReference(std::span<const std::uint8_t> bytes) {
  if (const std::optional<std::size_t> at = FindNulReference(bytes)) {
    throw PlistError(PlistErrorKind::Format,
                     "XML property list: a character reference to U+0000 at offset " + std::to_string(*at) +
                         " (XML has no such character)");
  }
}

PlistValue ReadLoaded(const pugi::xml_document& document, const pugi::xml_parse_result& result) {
  if (!result) {
    throw PlistError(PlistErrorKind::Format, "XML property list: " +
                                                 std::string(result.description()) +
                                                 " at offset " + std::to_string(result.offset));
  }
  return Read(document);
}

// Whether pugixml takes `bytes` for UTF-8, the encoding it parses where the text stands: no
// byte-order mark or UTF-16/32 "<" in the first four bytes (pugixml looks at no more), and no
// encoding named in a declaration at the start but UTF-8 (pugixml takes "latin1" and
// "iso-8859-1" from there). Errs towards false: spacing around "=" or an unusual declaration
// gives false.
bool SurelyUtf8(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return false;
  if (bytes[0] == 0x00 || bytes[0] == 0xFE || bytes[0] == 0xFF || bytes[1] == 0x00) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!text.starts_with("<?xm")) return true;
  // pugixml's encoding is the first "en" of the declaration, before any "?".
  for (std::size_t i = 4; i + 1 < text.size() && text[i] != '?'; ++i) {
    if (text[i] != 'e' || text[i + 1] != 'n') continue;
    const std::string_view rest = text.substr(i);
    return rest.starts_with("encoding=\"UTF-8\"") || rest.starts_with("encoding='UTF-8'") ||
           rest.starts_with("encoding=\"utf-8\"") || rest.starts_with("encoding='utf-8'");
  }
  return true;
}

}  // namespace

PlistValue Read(std::span<const std::uint8_t> bytes) {
  RefuseNulReference(bytes);
  pugi::xml_document document;
  const pugi::xml_parse_result result =
      document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
  return ReadLoaded(document, result);
}

PlistValue ReadInPlace(std::vector<std::uint8_t>& bytes) {
  if (!SurelyUtf8(bytes)) return Read(std::span<const std::uint8_t>(bytes));
  RefuseNulReference(bytes);
  // The text and a NUL: what pugixml's own copy of a UTF-8 document would be, so that it
  // parses the same and reports errors at the same offsets.
  bytes.push_back(0);
  pugi::xml_document document;
  const pugi::xml_parse_result result =
      document.load_buffer_inplace(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
  return ReadLoaded(document, result);
}

}  // namespace Palvo::plist_xml
