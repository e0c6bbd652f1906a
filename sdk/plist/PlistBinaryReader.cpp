// The value tree of a binary property list: a walk from the top object through
// BinaryObjects, which checks every position, count and bound (see PlistBinaryObjects.h).
// Shared references are read once per reference, so a value read twice is two values.
#include "sdk/plist/PlistBinaryReader.h"

#include <string>

#include "sdk/plist/PlistBinaryObjects.h"

namespace Palvo::plist_binary {

namespace {

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : objects_(data) {}

  PlistValue ReadTop() {
    PlistValue root;
    ReadObject(objects_.top(), root);
    return root;
  }

 private:
  // Reads object `ref` into `out` (in place, so that containers are not moved on the way up).
  void ReadObject(std::uint64_t ref, PlistValue& out) {
    const std::size_t offset = objects_.Open(ref);
    PlistValue::Storage& storage = out.storage();
    const std::uint8_t marker = objects_.Marker(offset);
    switch (marker >> 4) {
      case 0x0:
        if (marker == 0x00) {
          storage = nullptr;
        } else {
          storage = marker == 0x09;
        }
        return;
      case 0x1: storage = objects_.Integer(offset); return;
      case 0x2: storage = objects_.Real(offset); return;
      case 0x3: storage = objects_.Date(offset); return;
      case 0x4: {
        const std::span<const std::uint8_t> bytes = objects_.Data(offset);
        storage = PlistData(bytes.begin(), bytes.end());
        return;
      }
      case 0x5:
      case 0x6: objects_.Text(offset, storage.emplace<std::string>()); return;
      case 0xA: return ReadArray(ref, offset, storage.emplace<PlistArray>());
      case 0xD: return ReadDictionary(ref, offset, storage.emplace<PlistDictionary>());
      default:
        throw PlistError(PlistErrorKind::Unsupported, "This type is not supported");
    }
  }

  void ReadArray(std::uint64_t ref, std::size_t offset, PlistArray& items) {
    const BinaryObjects::Container array = objects_.Array(offset);
    BinaryObjects::Visit visit(objects_, ref);
    items.resize(static_cast<std::size_t>(array.count));
    for (std::uint64_t i = 0; i < array.count; ++i) ReadObject(objects_.RefAt(array, i), items[i]);
  }

  void ReadDictionary(std::uint64_t ref, std::size_t offset, PlistDictionary& dictionary) {
    const BinaryObjects::Container entries = objects_.Dictionary(offset);
    BinaryObjects::Visit visit(objects_, ref);
    dictionary.reserve(static_cast<std::size_t>(entries.count));
    for (std::uint64_t i = 0; i < entries.count; ++i) {
      const std::uint64_t keyRef = objects_.RefAt(entries, i);
      std::string key;
      objects_.Text(objects_.OpenKey(keyRef), key);
      PlistValue* value = dictionary.TryAdd(std::move(key));
      if (!value) {
        objects_.Text(objects_.OpenKey(keyRef), key);
        Fail(PlistErrorKind::DuplicateKey, "duplicate dictionary key '" + key + "'");
      }
      ReadObject(objects_.RefAt(entries, entries.count + i), *value);
    }
  }

  BinaryObjects objects_;
};

}  // namespace

PlistValue Read(std::span<const std::uint8_t> data) { return Reader(data).ReadTop(); }

}  // namespace Palvo::plist_binary
