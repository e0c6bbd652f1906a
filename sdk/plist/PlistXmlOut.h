#pragma once
// The elements of an XML property list as text, appended to a buffer: the prolog, one
// element per scalar, containers opened and closed at their nesting level (two spaces of
// indentation per level, a line feed after each line). Internal to sdk/plist: the tree
// writer fills the buffer whole, the streaming converter from binary empties it as it goes.
// See PLVPlist.h for the exact form of each element.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sdk/plist/PlistValue.h"

namespace Palvo::plist_xml {

class XmlOut {
 public:
  /// Everything written so far (or since the caller last emptied it).
  std::string& text() { return out_; }

  /// The XML declaration, the document type and the opening "plist" element.
  void Prolog();
  /// The closing "plist" element, without a line feed.
  void Epilog();

  /// A "string" or "key" element; escapes what XML requires and refuses what XML cannot
  /// carry (or text that is not UTF-8). Empty text gives a self-closing element.
  void TextElement(std::string_view name, std::string_view text, int level);
  void Integer(std::int64_t value, int level);
  void Real(double value, int level);
  void Date(PlistDate value, int level);
  void Data(std::span<const std::uint8_t> bytes, int level);
  /// "<true/>", "<false/>", and the empty string a null is written as.
  void EmptyElement(std::string_view name, int level);

  /// A container of `count` items at `level` (the plist element's child is at level 1),
  /// refused beyond the nesting the readers take. Without items it is one self-closing
  /// element and the result is false: there is nothing to close.
  bool OpenContainer(std::string_view name, int level, std::uint64_t count);
  void CloseContainer(std::string_view name, int level);

 private:
  void Indent(int level) { out_.append(static_cast<std::size_t>(2 * level), ' '); }
  void AppendText(std::string_view text);
  template <typename Fill>
  void PlainElement(std::string_view name, int level, Fill fill);

  std::string out_;
};

}  // namespace Palvo::plist_xml
