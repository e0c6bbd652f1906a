// The binary reader's walk (PlistBinaryReader.cpp) with XmlOut elements in place of values.
// Two things the tree gave for free are kept by hand: a dictionary's keys must differ (their
// hashes are kept on a stack, one segment per open dictionary, and compared when it closes),
// and a value read from a shared object is written again at each reference.
#include "sdk/plist/PlistBinaryToXml.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "sdk/plist/PlistBinaryObjects.h"
#include "sdk/plist/PlistXmlOut.h"

namespace Palvo::plist_binary {

namespace {

constexpr std::size_t kFlushAt = std::size_t{64} << 10;

class Converter {
 public:
  Converter(std::span<const std::uint8_t> data, const std::function<void(std::string_view)>& sink)
      : objects_(data), sink_(sink) {}

  void Run() {
    out_.Prolog();
    Convert(objects_.top(), 1);
    out_.Epilog();
    Flush();
  }

 private:
  void Flush() {
    sink_(out_.text());
    out_.text().clear();
  }

  void Convert(std::uint64_t ref, int level) {
    const std::size_t offset = objects_.Open(ref);
    const std::uint8_t marker = objects_.Marker(offset);
    switch (marker >> 4) {
      case 0x0:
        out_.EmptyElement(marker == 0x00 ? "string" : marker == 0x09 ? "true" : "false", level);
        break;
      case 0x1: out_.Integer(objects_.Integer(offset), level); break;
      case 0x2: out_.Real(objects_.Real(offset), level); break;
      case 0x3: out_.Date(objects_.Date(offset), level); break;
      case 0x4: out_.Data(objects_.Data(offset), level); break;
      case 0x5:
      case 0x6:
        objects_.Text(offset, text_);
        out_.TextElement("string", text_, level);
        break;
      case 0xA: ConvertArray(ref, offset, level); break;
      case 0xD: ConvertDictionary(ref, offset, level); break;
      default: throw PlistError(PlistErrorKind::Unsupported, "This type is not supported");
    }
    if (out_.text().size() >= kFlushAt) Flush();
  }

  void ConvertArray(std::uint64_t ref, std::size_t offset, int level) {
    const BinaryObjects::Container array = objects_.Array(offset);
    BinaryObjects::Visit visit(objects_, ref);
    if (!out_.OpenContainer("array", level, array.count)) return;
    for (std::uint64_t i = 0; i < array.count; ++i) Convert(objects_.RefAt(array, i), level + 1);
    out_.CloseContainer("array", level);
  }

  void ConvertDictionary(std::uint64_t ref, std::size_t offset, int level) {
    const BinaryObjects::Container entries = objects_.Dictionary(offset);
    BinaryObjects::Visit visit(objects_, ref);
    if (!out_.OpenContainer("dict", level, entries.count)) return;
    const std::size_t hashesFrom = keyHashes_.size();
    for (std::uint64_t i = 0; i < entries.count; ++i) {
      objects_.Text(objects_.OpenKey(objects_.RefAt(entries, i)), text_);
      keyHashes_.push_back(std::hash<std::string>()(text_));
      out_.TextElement("key", text_, level + 1);
      Convert(objects_.RefAt(entries, entries.count + i), level + 1);
    }
    out_.CloseContainer("dict", level);
    CheckKeysDiffer(entries, hashesFrom);
    keyHashes_.resize(hashesFrom);
  }

  // Equal hashes are rare; only then are the keys read again to find one that repeats.
  void CheckKeysDiffer(const BinaryObjects::Container& entries, std::size_t hashesFrom) {
    sorted_.assign(keyHashes_.begin() + static_cast<std::ptrdiff_t>(hashesFrom), keyHashes_.end());
    std::sort(sorted_.begin(), sorted_.end());
    if (std::adjacent_find(sorted_.begin(), sorted_.end()) == sorted_.end()) return;
    std::unordered_set<std::string> seen;
    for (std::uint64_t i = 0; i < entries.count; ++i) {
      objects_.Text(objects_.OpenKey(objects_.RefAt(entries, i)), text_);
      if (!seen.insert(text_).second) Fail(PlistErrorKind::DuplicateKey, "duplicate dictionary key '" + text_ + "'");
    }
  }

  BinaryObjects objects_;
  const std::function<void(std::string_view)>& sink_;
  plist_xml::XmlOut out_;
  std::string text_;
  std::vector<std::size_t> keyHashes_;
  std::vector<std::size_t> sorted_;
};

}  // namespace

void ConvertToXml(std::span<const std::uint8_t> data, const std::function<void(std::string_view)>& sink) {
  Converter(data, sink).Run();
}

}  // namespace Palvo::plist_binary
