// Objects are numbered in file order, and the file order writes every container before its
// contents: a dictionary is followed by its key objects in entry order and then by the
// object trees of its values, an array by the object trees of its items. A first pass
// checks that every value can be encoded and counts the objects, which fixes the width of
// a reference; the second pass writes each container with room for its references and
// fills each reference in as soon as the object it names has been written.
#include "sdk/plist/PlistBinaryWriter.h"

#include <bit>
#include <cstring>
#include <string>
#include <type_traits>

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
  std::vector<std::uint8_t> Write(const PlistValue& root) {
    const std::uint64_t objectCount = CountObjects(root, 0);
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

  std::uint64_t WriteText(const std::string& text) {
    const std::uint64_t number = Begin();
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
    const PlistValue::Storage& storage = value.storage();
    if (const auto* items = std::get_if<PlistArray>(&storage)) {
      const std::uint64_t number = Begin();
      const std::size_t refs = BeginContainer(0xA0, items->size(), items->size());
      for (std::size_t i = 0; i < items->size(); ++i) {
        PutAt(refs + i * refWidth_, WriteObject((*items)[i]), refWidth_);
      }
      return number;
    }
    if (const auto* dictionary = std::get_if<PlistDictionary>(&storage)) {
      const std::uint64_t number = Begin();
      const std::size_t count = dictionary->size();
      const std::size_t refs = BeginContainer(0xD0, count, 2 * std::uint64_t{count});
      std::size_t i = 0;
      for (const auto& entry : *dictionary) PutAt(refs + i++ * refWidth_, WriteText(entry.key), refWidth_);
      for (const auto& entry : *dictionary) {
        PutAt(refs + i++ * refWidth_, WriteObject(entry.value), refWidth_);
      }
      return number;
    }
    if (const auto* text = std::get_if<std::string>(&storage)) return WriteText(*text);

    const std::uint64_t number = Begin();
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
          } else if constexpr (std::is_same_v<T, PlistDate>) {
            out_.push_back(0x33);
            Put(std::bit_cast<std::uint64_t>(PlistDateConverter::ConvertToAppleTimeStamp(v)), 8);
          } else if constexpr (std::is_same_v<T, PlistData>) {
            PutMarker(0x40, v.size());
            PutBytes(v.data(), v.size());
          }
          // Null, text and containers were handled above or refused by CountObjects.
        },
        storage);
    return number;
  }

  std::vector<std::uint8_t> out_;
  std::vector<std::uint64_t> offsets_;
  std::u16string units_;
  unsigned refWidth_ = 1;
};

}  // namespace

std::vector<std::uint8_t> Write(const PlistValue& value) { return Writer().Write(value); }

}  // namespace Palvo::plist_binary
