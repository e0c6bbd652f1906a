// The value is the first child node of the document element (whose name is not examined).
// A node is read by its name: "dict", "array", "string", "integer", "real", "date", "data",
// "true", "false", "null"; anything else, comments and stray text included, is an error. A
// "dict" holds key/value pairs of nodes; a value that reads as null is left out of its
// container.
#include "sdk/plist/PlistXmlReader.h"

#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistError.h"
#include "sdk/plist/PlistText.h"
#include "sdk/plist/PlistUnicode.h"

namespace Palvo::plist_xml {

namespace {

// Comments and processing instructions become nodes (so that they can be refused); white
// space between elements does not, but an element whose only content is white space keeps
// it ("<string> </string>" is a space).
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata_single;

bool IsWhiteSpaceText(const pugi::xml_node& node) {
  if (node.type() != pugi::node_pcdata) return false;
  for (const char* c = node.value(); *c; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') return false;
  }
  return true;
}

// The child nodes that count: white-space text is layout, not content.
pugi::xml_node FirstContent(const pugi::xml_node& parent) {
  pugi::xml_node child = parent.first_child();
  while (child && IsWhiteSpaceText(child)) child = child.next_sibling();
  return child;
}

pugi::xml_node NextContent(const pugi::xml_node& node) {
  pugi::xml_node next = node.next_sibling();
  while (next && IsWhiteSpaceText(next)) next = next.next_sibling();
  return next;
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

bool IsText(const pugi::xml_node& node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

void CheckUtf8(const std::string& text) {
  if (plist_unicode::IsAscii(text)) return;
  for (std::size_t pos = 0; pos < text.size();) {
    if (plist_unicode::DecodeUtf8(text, pos) == plist_unicode::kInvalid) {
      throw PlistError(PlistErrorKind::Format, "XML property list: text is not valid UTF-8");
    }
  }
}

// All descendant text of `node`, in document order (comments and instructions excluded).
// Walks without recursion: the nesting inside an element is not bounded.
std::string TextContent(const pugi::xml_node& node) {
  const pugi::xml_node first = node.first_child();
  if (!first) return std::string();
  if (IsText(first) && !first.next_sibling()) return std::string(first.value());
  std::string text;
  pugi::xml_node current = first;
  while (current && current != node) {
    if (IsText(current)) text += current.value();
    if (current.first_child()) {
      current = current.first_child();
      continue;
    }
    while (current != node && !current.next_sibling()) current = current.parent();
    if (current != node) current = current.next_sibling();
  }
  return text;
}

std::string StringContent(const pugi::xml_node& node) {
  std::string text = TextContent(node);
  CheckUtf8(text);
  return text;
}

bool NameIs(const char* name, const char* expected) { return std::strcmp(name, expected) == 0; }

class Reader {
 public:
  PlistValue ReadNode(const pugi::xml_node& node) {
    if (node.type() != pugi::node_element) Unsupported(node);
    const char* name = node.name();
    switch (name[0]) {
      case 'a':
        if (NameIs(name, "array")) return ReadArray(node);
        break;
      case 'd':
        if (NameIs(name, "dict")) return ReadDictionary(node);
        if (NameIs(name, "data")) return PlistValue(plist_text::DecodeBase64(TextContent(node)));
        if (NameIs(name, "date")) return PlistValue(plist_text::ParseDate(TextContent(node)));
        break;
      case 'f':
        if (NameIs(name, "false")) return PlistValue(false);
        break;
      case 'i':
        if (NameIs(name, "integer")) return PlistValue(plist_text::ParseInteger(TextContent(node)));
        break;
      case 'n':
        if (NameIs(name, "null")) return PlistValue(nullptr);
        break;
      case 'r':
        if (NameIs(name, "real")) return PlistValue(plist_text::ParseReal(TextContent(node)));
        break;
      case 's':
        if (NameIs(name, "string")) return PlistValue(StringContent(node));
        break;
      case 't':
        if (NameIs(name, "true")) return PlistValue(true);
        break;
      default: break;
    }
    Unsupported(node);
  }

 private:
  [[noreturn]] static void Unsupported(const pugi::xml_node& node) {
    throw PlistError(PlistErrorKind::Unsupported,
                     "Plist Node `" + NodeName(node) + "' is not supported");
  }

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

  PlistValue ReadArray(const pugi::xml_node& node) {
    Nesting nesting(depth_);
    PlistArray items;
    for (pugi::xml_node child = FirstContent(node); child; child = NextContent(child)) {
      PlistValue item = ReadNode(child);
      if (!item.IsNull()) items.push_back(std::move(item));
    }
    return PlistValue(std::move(items));
  }

  PlistValue ReadDictionary(const pugi::xml_node& node) {
    Nesting nesting(depth_);
    std::size_t children = 0;
    for (pugi::xml_node child = FirstContent(node); child; child = NextContent(child)) ++children;
    if (children % 2 != 0) {
      throw PlistError(PlistErrorKind::Format,
                       "Dictionary elements must have an even number of child nodes");
    }
    PlistDictionary dictionary;
    dictionary.reserve(children / 2);
    for (pugi::xml_node key = FirstContent(node); key; key = NextContent(NextContent(key))) {
      if (key.type() != pugi::node_element || !NameIs(key.name(), "key")) {
        throw PlistError(PlistErrorKind::Format, "expected a key node");
      }
      PlistValue value = ReadNode(NextContent(key));
      if (value.IsNull()) continue;
      std::string text = StringContent(key);
      if (dictionary.Contains(text)) {
        throw PlistError(PlistErrorKind::DuplicateKey,
                         "XML property list: duplicate dictionary key '" + text + "'");
      }
      dictionary.Add(std::move(text), std::move(value));
    }
    return PlistValue(std::move(dictionary));
  }

  int depth_ = 0;
};

}  // namespace

PlistValue Read(const pugi::xml_document& document) {
  const pugi::xml_node root = document.document_element();
  if (!root) {
    throw PlistError(PlistErrorKind::Format, "XML property list: the document has no element");
  }
  const pugi::xml_node first = FirstContent(root);
  if (!first) {
    throw PlistError(PlistErrorKind::Format,
                     "XML property list: the <" + std::string(root.name()) +
                         "> element holds no value");
  }
  return Reader().ReadNode(first);
}

PlistValue Read(std::span<const std::uint8_t> bytes) {
  pugi::xml_document document;
  const pugi::xml_parse_result result =
      document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
  if (!result) {
    throw PlistError(PlistErrorKind::Format, "XML property list: " +
                                                 std::string(result.description()) +
                                                 " at offset " + std::to_string(result.offset));
  }
  return Read(document);
}

}  // namespace Palvo::plist_xml
