// Objects are numbered in file order, and the file order writes every container before its
// contents: a dictionary is followed by its key objects in entry order and then by the
// object trees of its values, an array by the object trees of its items. A first pass
// checks that every value can be encoded and counts the objects, which fixes the width of
// a reference; the second pass writes each container with room for its references and
// fills each reference in as soon as the object it names has been written.
//
// With shareValues a pass between the two numbers the objects as plistlib does: a scalar
// (text, key or value, number, boolean, date, data) whose encoding equals one met before is
// not written again, its references name the first one; containers are never shared. Equal
// encodings are the test, so 1 and 1.0 stay apart while an int32 and an int64 of the same
// value, which read back alike, are one object.
#include "sdk/plist/PlistBinaryWriter.h"

#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistDateConverter.h"
#include "sdk/plist/PlistError.h"
#include "engine/core/text/Utf8.h"

namespace Palvo::plist_binary {

namespace {

constexpr std::uint8_t kHeader[8] = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};

// The fewest bytes (1 to 8) that hold `value`.
unsigned BytesNeeded(std::uint64_t value) {
  unsigned bytes = 1;
  while (bytes < 8 && (value >> (8 * bytes)) != 0) ++bytes;
  return bytes;
}

[[noreturn]] void Refuse(PlistErrorKind kind, const std::string& message) {
  throw PlistError(kind, "binary property list: " + message);
}

// Counts the objects of `value` and fails on anything the encoding cannot carry.
std::uint64_t CountObjects(const PlistValue& value, int depth) {
  switch (value.kind()) {
    case PlistKind::Null: Refuse(PlistErrorKind::Argument, "null values cannot be written");
    case PlistKind::Text: {
      const std::string& text = *value.As<std::string>();
      if (!engine::text::IsWellFormedUtf8(text)) {
        Refuse(PlistErrorKind::Argument, "string is not valid UTF-8");
      }
      return 1;
    }
    case PlistKind::Array:
    case PlistKind::Dictionary: {
      if (depth >= PLVPlist::kMaxNesting) {
        Refuse(PlistErrorKind::Limit, "containers nested deeper than " +
                                          std::to_string(PLVPlist::kMaxNesting) + " levels");
      }
      std::uint64_t count = 1;
      if (const auto* items = value.As<PlistArray>()) {
        for (const PlistValue& item : *items) count += CountObjects(item, depth + 1);
      } else {
        for (const auto& entry : *value.As<PlistDictionary>()) {
          if (!engine::text::IsWellFormedUtf8(entry.key)) {
            Refuse(PlistErrorKind::Argument, "dictionary key is not valid UTF-8");
          }
          count += 1 + CountObjects(entry.value, depth + 1);
        }
      }
      return count;
    }
    default: return 1;
  }
}

class Writer {
 public:
  explicit Writer(const BinaryWriteOptions& options) : share_(options.shareValues) {}

  std::vector<std::uint8_t> Write(const PlistValue& root) {
    std::uint64_t objectCount = CountObjects(root, 0);
    if (share_) {
      NumberShared(root);
      objectCount = distinct_;
    }
    refWidth_ = BytesNeeded(objectCount - 1);
    offsets_.reserve(static_cast<std::size_t>(objectCount));
    out_.assign(std::begin(kHeader), std::end(kHeader));
    WriteObject(root);

    const std::uint64_t tablePosition = out_.size();
    const unsigned offsetWidth = BytesNeeded(offsets_.back());
    out_.reserve(out_.size() + offsets_.size() * offsetWidth + 32);
    for (std::uint64_t offset : offsets_) Put(offset, offsetWidth);
    out_.insert(out_.end(), 6, 0);
    out_.push_back(static_cast<std::uint8_t>(offsetWidth));
    out_.push_back(static_cast<std::uint8_t>(refWidth_));
    Put(objectCount, 8);
    Put(0, 8);  // the top object is object 0
    Put(tablePosition, 8);
    return std::move(out_);
  }

 private:
  // An encoded scalar in `encodings_`, found again by its bytes.
  struct Encoding {
    std::size_t start;
    std::size_t size;
  };
  struct EncodingHash {
    const std::vector<std::uint8_t>* bytes;
    std::size_t operator()(const Encoding& e) const {
      return std::hash<std::string_view>()(
          std::string_view(reinterpret_cast<const char*>(bytes->data()) + e.start, e.size));
    }
  };
  struct EncodingEqual {
    const std::vector<std::uint8_t>* bytes;
    bool operator()(const Encoding& a, const Encoding& b) const {
      return a.size == b.size && std::memcmp(bytes->data() + a.start, bytes->data() + b.start, a.size) == 0;
    }
  };

  // The numbering pass of shareValues: the object number of every visit in writing order
  // (containers, keys and values alike) goes to `numbers_`; a scalar is encoded into
  // `encodings_` and keeps its encoding there only when it is the first of its kind.
  void NumberShared(const PlistValue& value) {
    if (const auto* items = value.As<PlistArray>()) {
      numbers_.push_back(distinct_++);
      for (const PlistValue& item : *items) NumberShared(item);
    } else if (const auto* dictionary = value.As<PlistDictionary>()) {
      numbers_.push_back(distinct_++);
      for (const auto& entry : *dictionary) NumberScalar([&] { PutText(entry.key); });
      for (const auto& entry : *dictionary) NumberShared(entry.value);
    } else {
      NumberScalar([&] { PutScalar(value); });
    }
  }

  template <typename Encode>
  void NumberScalar(Encode encode) {
    out_.swap(encodings_);
    const std::size_t start = out_.size();
    encode();
    out_.swap(encodings_);
    const auto [found, added] = firstOf_.try_emplace(Encoding{start, encodings_.size() - start}, distinct_);
    if (added) {
      numbers_.push_back(distinct_++);
    } else {
      numbers_.push_back(found->second);
      encodings_.resize(start);
    }
  }

  // With shareValues: true, and `number` set, when this visit names an object written before.
  bool WrittenBefore(std::uint64_t& number) {
    if (!share_) return false;
    number = numbers_[visit_++];
    return number < offsets_.size();
  }

  void Put(std::uint64_t value, unsigned width) {
    for (unsigned i = width; i > 0; --i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * (i - 1))));
  }

  void PutAt(std::size_t pos, std::uint64_t value, unsigned width) {
    for (unsigned i = width; i > 0; --i) {
      out_[pos++] = static_cast<std::uint8_t>(value >> (8 * (i - 1)));
    }
  }

  void PutBytes(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    out_.insert(out_.end(), p, p + size);
  }

  // Starts a new object and returns its number.
  std::uint64_t Begin() {
    offsets_.push_back(out_.size());
    return offsets_.size() - 1;
  }

  // 0 to 2^32-1 in the fewest of 1, 2 or 4 bytes; anything else in 8 bytes.
  void PutInteger(std::int64_t value) {
    if (value >= 0 && value <= 0xFF) {
      out_.push_back(0x10);
      Put(static_cast<std::uint64_t>(value), 1);
    } else if (value >= 0 && value <= 0xFFFF) {
      out_.push_back(0x11);
      Put(static_cast<std::uint64_t>(value), 2);
    } else if (value >= 0 && value <= 0xFFFFFFFF) {
      out_.push_back(0x12);
      Put(static_cast<std::uint64_t>(value), 4);
    } else {
      out_.push_back(0x13);
      Put(static_cast<std::uint64_t>(value), 8);
    }
  }

  void PutMarker(std::uint8_t kind, std::uint64_t count) {
    if (count < 15) {
      out_.push_back(static_cast<std::uint8_t>(kind | count));
    } else {
      out_.push_back(static_cast<std::uint8_t>(kind | 0x0F));
      PutInteger(static_cast<std::int64_t>(count));
    }
  }

  void PutText(const std::string& text) {
    if (engine::text::IsAscii(text)) {
      PutMarker(0x50, text.size());
      PutBytes(text.data(), text.size());
    } else {
      engine::text::Utf8ToUtf16(text, units_, engine::text::BadUtf8::Reject);  // checked valid by CountObjects
      PutMarker(0x60, units_.size());
      const std::size_t start = out_.size();
      out_.resize(start + 2 * units_.size());
      std::uint8_t* p = out_.data() + start;
      for (char16_t unit : units_) {
        *p++ = static_cast<std::uint8_t>(unit >> 8);
        *p++ = static_cast<std::uint8_t>(unit);
      }
    }
  }

  // Any value but a container, which CountObjects has checked can be encoded.
  void PutScalar(const PlistValue& value) {
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) {
            out_.push_back(v ? 0x09 : 0x08);
          } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
            PutInteger(v);
          } else if constexpr (std::is_same_v<T, float>) {
            out_.push_back(0x22);
            Put(std::bit_cast<std::uint32_t>(v), 4);
          } else if constexpr (std::is_same_v<T, double>) {
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
            if (bits == 0) {  // +0.0 only; -0.0 keeps its sign in 8 bytes
              out_.push_back(0x22);
              Put(0, 4);
            } else {
              out_.push_back(0x23);
              Put(bits, 8);
            }
          } else if constexpr (std::is_same_v<T, std::string>) {
            PutText(v);
          } else if constexpr (std::is_same_v<T, PlistDate>) {
            out_.push_back(0x33);
            Put(std::bit_cast<std::uint64_t>(PlistDateConverter::ConvertToAppleTimeStamp(v)), 8);
          } else if constexpr (std::is_same_v<T, PlistData>) {
            PutMarker(0x40, v.size());
            PutBytes(v.data(), v.size());
          }
          // Null is refused by CountObjects; containers never come here.
        },
        value.storage());
  }

  std::uint64_t WriteKey(const std::string& key) {
    std::uint64_t number;
    if (WrittenBefore(number)) return number;
    number = Begin();
    PutText(key);
    return number;
  }

  // Writes the container's marker and room for `refCount` references; returns the position
  // of the first reference.
  std::size_t BeginContainer(std::uint8_t kind, std::uint64_t count, std::uint64_t refCount) {
    PutMarker(kind, count);
    const std::size_t refs = out_.size();
    out_.resize(refs + static_cast<std::size_t>(refCount) * refWidth_);
    return refs;
  }

  std::uint64_t WriteObject(const PlistValue& value) {
    std::uint64_t number;
    if (WrittenBefore(number)) return number;
    number = Begin();
    const PlistValue::Storage& storage = value.storage();
    if (const auto* items = std::get_if<PlistArray>(&storage)) {
      const std::size_t refs = BeginContainer(0xA0, items->size(), items->size());
      for (std::size_t i = 0; i < items->size(); ++i) {
        PutAt(refs + i * refWidth_, WriteObject((*items)[i]), refWidth_);
      }
    } else if (const auto* dictionary = std::get_if<PlistDictionary>(&storage)) {
      const std::size_t count = dictionary->size();
      const std::size_t refs = BeginContainer(0xD0, count, 2 * std::uint64_t{count});
      std::size_t i = 0;
      for (const auto& entry : *dictionary) PutAt(refs + i++ * refWidth_, WriteKey(entry.key), refWidth_);
      for (const auto& entry : *dictionary) {
        PutAt(refs + i++ * refWidth_, WriteObject(entry.value), refWidth_);
      }
    } else {
      PutScalar(value);
    }
    return number;
  }

  const bool share_;
  std::vector<std::uint8_t> out_;
  std::vector<std::uint64_t> offsets_;
  std::u16string units_;
  unsigned refWidth_ = 1;

  // shareValues only.
  std::vector<std::uint8_t> encodings_;
  std::unordered_map<Encoding, std::uint64_t, EncodingHash, EncodingEqual> firstOf_{
      64, EncodingHash{&encodings_}, EncodingEqual{&encodings_}};
  std::vector<std::uint64_t> numbers_;
  std::uint64_t distinct_ = 0;
  std::size_t visit_ = 0;
};

}  // namespace

std::vector<std::uint8_t> Write(const PlistValue& value, const BinaryWriteOptions& options) {
  return Writer(options).Write(value);
}

}  // namespace Palvo::plist_binary
