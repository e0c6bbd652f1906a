#pragma once
// The objects of a binary property list, checked: the trailer and offset table, each
// object's marker, counts and scalar contents, and the guards a walk over them keeps
// (nesting depth, a container that contains itself, budgets on the values and on the bytes
// of text and data that shared references expand to). Internal to sdk/plist: the value-tree
// reader and the streaming XML converter both walk a file through it. Defined here, inline,
// because both walks call it once or more per object.
//
// Layout: the header "bplist00", the objects, the offset table (the position of each
// object, numbered from 0) and a 32-byte trailer: six zero bytes, the width of an
// offset-table entry, the width of an object reference, then as 8-byte numbers the object
// count, the number of the top object and the position of the offset table. All numbers are
// big-endian. An object starts with a marker byte: the high four bits give the kind, the low
// four a size or count (15: an integer object with the count follows).
//
// Nothing in the file is trusted: every position is checked against the object data and
// counts must fit in the bytes that remain.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/text/Utf8.h"
#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistDateConverter.h"
#include "sdk/plist/PlistError.h"
#include "sdk/plist/PlistValue.h"

namespace Palvo::plist_binary {

[[noreturn, gnu::cold]] inline void Fail(PlistErrorKind kind, const std::string& message) {
  throw PlistError(kind, "binary property list: " + message);
}

class BinaryObjects {
 public:
  static constexpr std::size_t kTrailerSize = 32;
  // No honest file expands to more values than this floor or twice its size in bytes (every
  // reference takes at least one byte); shared references beyond it are an expansion attack.
  static constexpr std::uint64_t kMinValueBudget = std::uint64_t{1} << 20;
  // The same for the bytes of text and data: a file holds each byte once, so more than this
  // floor or twice its size comes from one long string or data object referenced many times.
  static constexpr std::uint64_t kMinByteBudget = std::uint64_t{64} << 20;

  /// Reads the trailer; fails when it or the offset table does not fit in `data`.
  explicit BinaryObjects(std::span<const std::uint8_t> data) : data_(data) {
    if (data_.size() < kTrailerSize) {
      Fail(PlistErrorKind::Range, std::to_string(data_.size()) + " bytes is shorter than the 32-byte trailer");
    }
    const std::size_t trailer = data_.size() - kTrailerSize;
    offsetWidth_ = data_[trailer + 6];
    refWidth_ = data_[trailer + 7];
    if (offsetWidth_ < 1 || offsetWidth_ > 8) Fail(PlistErrorKind::Format, "offset width " + std::to_string(offsetWidth_));
    if (refWidth_ < 1 || refWidth_ > 8) Fail(PlistErrorKind::Format, "reference width " + std::to_string(refWidth_));
    top_ = Number(trailer + 16, 8);
    const std::uint64_t tablePosition = Number(trailer + 24, 8);
    if (tablePosition > trailer) {
      Fail(PlistErrorKind::Range, "offset table at " + std::to_string(tablePosition) + " lies outside the " +
                                      std::to_string(data_.size()) + " bytes");
    }
    tableStart_ = static_cast<std::size_t>(tablePosition);
    objectsEnd_ = tableStart_;
    objectCount_ = (trailer - tableStart_) / offsetWidth_;
    budget_ = std::max<std::uint64_t>(kMinValueBudget, 2 * std::uint64_t{data_.size()});
    byteBudget_ = std::max<std::uint64_t>(kMinByteBudget, 2 * std::uint64_t{data_.size()});
    open_.assign(objectCount_, false);
  }

  /// The number of the top object.
  std::uint64_t top() const { return top_; }

  /// The position of object `ref`'s marker, charged to the value budget.
  std::size_t Open(std::uint64_t ref) {
    if (ref >= objectCount_) [[unlikely]] {
      Fail(PlistErrorKind::Range,
           "reference " + std::to_string(ref) + " outside the " + std::to_string(objectCount_) + " objects");
    }
    const std::uint64_t offset = Number(tableStart_ + static_cast<std::size_t>(ref) * offsetWidth_, offsetWidth_);
    if (offset >= objectsEnd_) [[unlikely]] {
      Fail(PlistErrorKind::Range, "object " + std::to_string(ref) + " at " + std::to_string(offset) +
                                      " lies outside the object data");
    }
    if (++produced_ > budget_) [[unlikely]] {
      Fail(PlistErrorKind::Limit, "shared references expand to more than " + std::to_string(budget_) + " values");
    }
    return static_cast<std::size_t>(offset);
  }

  std::uint8_t Marker(std::size_t offset) const { return data_[offset]; }

  std::int32_t Integer(std::size_t offset) const {
    const unsigned exponent = data_[offset] & 0x0F;
    if (exponent > 4) Fail(PlistErrorKind::Unsupported, "integer of 2^" + std::to_string(exponent) + " bytes");
    const unsigned width = 1u << exponent;
    Need(offset + 1, width, 1, "integer");
    std::int64_t value;
    if (width <= 4) {
      value = static_cast<std::int64_t>(Number(offset + 1, width));  // unsigned forms
    } else if (width == 8) {
      value = static_cast<std::int64_t>(Number(offset + 1, 8));
    } else {
      // 16 bytes, signed: representable only when the high half extends the low half's sign.
      const std::uint64_t high = Number(offset + 1, 8);
      value = static_cast<std::int64_t>(Number(offset + 9, 8));
      if (high != (value < 0 ? ~std::uint64_t{0} : 0)) value = std::numeric_limits<std::int64_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
      Fail(PlistErrorKind::Range, "integer at " + std::to_string(offset) + " is outside the 32-bit range");
    }
    return static_cast<std::int32_t>(value);
  }

  double Real(std::size_t offset) const {
    const unsigned exponent = data_[offset] & 0x0F;
    if (exponent == 2) {
      Need(offset + 1, 4, 1, "real");
      return std::bit_cast<float>(static_cast<std::uint32_t>(Number(offset + 1, 4)));
    }
    if (exponent == 3) {
      Need(offset + 1, 8, 1, "real");
      return std::bit_cast<double>(Number(offset + 1, 8));
    }
    Fail(PlistErrorKind::Unsupported, "real of 2^" + std::to_string(exponent) + " bytes");
  }

  PlistDate Date(std::size_t offset) const {
    Need(offset + 1, 8, 1, "date");
    return PlistDateConverter::ConvertFromAppleTimeStamp(std::bit_cast<double>(Number(offset + 1, 8)));
  }

  /// The bytes of a data object, charged to the byte budget.
  std::span<const std::uint8_t> Data(std::size_t offset) {
    std::size_t pos;
    const std::uint64_t count = Count(offset, pos);
    Need(pos, count, 1, "data");
    CountBytes(count);
    return data_.subspan(pos, static_cast<std::size_t>(count));
  }

  /// The text of a one-byte or UTF-16 string object as UTF-8 in `out` (replaced), charged
  /// to the byte budget. One-byte text is ASCII: a byte from 0x80 on reads as "?".
  void Text(std::size_t offset, std::string& out) {
    std::size_t pos;
    const std::uint64_t count = Count(offset, pos);
    if ((data_[offset] >> 4) == 0x5) {
      Need(pos, count, 1, "string");
      CountBytes(count);
      out.assign(reinterpret_cast<const char*>(data_.data() + pos), static_cast<std::size_t>(count));
      if (!engine::text::IsAscii(out)) {
        for (char& c : out) {
          if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        }
      }
      return;
    }
    Need(pos, count, 2, "string");
    CountBytes(2 * count);
    out.clear();
    const std::uint8_t* units = data_.data() + pos;
    out.reserve(static_cast<std::size_t>(count) * 3);
    engine::text::AppendUtf16AsUtf8(out, static_cast<std::size_t>(count), [units](std::size_t i) {
      return static_cast<char32_t>((char32_t{units[2 * i]} << 8) | units[2 * i + 1]);
    });
  }

  /// Object `ref`, which must be a string (a dictionary key): its position.
  std::size_t OpenKey(std::uint64_t ref) {
    const std::size_t offset = Open(ref);
    const unsigned kind = data_[offset] >> 4;
    if (kind != 0x5 && kind != 0x6) {
      Fail(PlistErrorKind::Type, "dictionary key " + std::to_string(ref) + " is not a string");
    }
    return offset;
  }

  /// The references of the array or dictionary at `offset`: `count` items (a dictionary has
  /// `count` keys, then `count` values).
  struct Container {
    std::size_t refs;
    std::uint64_t count;
  };
  Container Array(std::size_t offset) const {
    Container c;
    c.count = Count(offset, c.refs);
    Need(c.refs, c.count, refWidth_, "array");
    return c;
  }
  Container Dictionary(std::size_t offset) const {
    Container c;
    c.count = Count(offset, c.refs);
    if (c.count > std::numeric_limits<std::uint64_t>::max() / 2) Need(c.refs, c.count, 1, "dictionary");
    Need(c.refs, 2 * c.count, refWidth_, "dictionary");
    return c;
  }
  std::uint64_t RefAt(const Container& container, std::uint64_t index) const {
    return Number(container.refs + static_cast<std::size_t>(index) * refWidth_, refWidth_);
  }

  /// Marks container `ref` as open while it lives: one that contains itself, or nesting
  /// deeper than PLVPlist::kMaxNesting, is an error.
  class Visit {
   public:
    Visit(BinaryObjects& objects, std::uint64_t ref) : objects_(objects), ref_(ref) {
      if (objects.open_[ref]) Fail(PlistErrorKind::Limit, "object " + std::to_string(ref) + " contains itself");
      if (objects.depth_ >= PLVPlist::kMaxNesting) {
        Fail(PlistErrorKind::Limit,
             "containers nested deeper than " + std::to_string(PLVPlist::kMaxNesting) + " levels");
      }
      objects.open_[ref] = true;
      ++objects.depth_;
    }
    ~Visit() {
      objects_.open_[ref_] = false;
      --objects_.depth_;
    }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

   private:
    BinaryObjects& objects_;
    std::uint64_t ref_;
  };

 private:
  // Big-endian unsigned number of `width` (1 to 8) bytes at `pos`; the caller checked bounds.
  // Offsets and references of files up to 16 MiB and 16 Mi objects take 1 to 3 bytes.
  std::uint64_t Number(std::size_t pos, unsigned width) const {
    const std::uint8_t* bytes = data_.data() + pos;
    switch (width) {
      case 1: return bytes[0];
      case 2: return Load<std::uint16_t>(bytes);
      case 3: return (std::uint64_t{bytes[0]} << 16) | (std::uint64_t{bytes[1]} << 8) | bytes[2];
      case 4: return Load<std::uint32_t>(bytes);
      case 8: return Load<std::uint64_t>(bytes);
      default: break;
    }
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) value = (value << 8) | bytes[i];
    return value;
  }

  template <typename T>
  static std::uint64_t Load(const std::uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::little) {
      if constexpr (sizeof(T) == 2) value = static_cast<T>(__builtin_bswap16(value));
      if constexpr (sizeof(T) == 4) value = __builtin_bswap32(value);
      if constexpr (sizeof(T) == 8) value = __builtin_bswap64(value);
    }
    return value;
  }

  // Fails unless `count` units of `unitSize` bytes starting at `pos` lie in the object data.
  void Need(std::size_t pos, std::uint64_t count, std::uint64_t unitSize, const char* what) const {
    const std::uint64_t room = pos <= objectsEnd_ ? objectsEnd_ - pos : 0;
    if (count > room / unitSize) [[unlikely]] DoesNotFit(pos, count, what);
  }

  [[noreturn, gnu::noinline]] static void DoesNotFit(std::size_t pos, std::uint64_t count, const char* what) {
    Fail(PlistErrorKind::Range, std::string(what) + " of count " + std::to_string(count) + " at " +
                                    std::to_string(pos) + " does not fit in the object data");
  }

  // The count of the object at `offset`; `pos` is set to the first byte after it.
  std::uint64_t Count(std::size_t offset, std::size_t& pos) const {
    const unsigned low = data_[offset] & 0x0F;
    pos = offset + 1;
    if (low != 0x0F) return low;
    Need(pos, 1, 1, "count");
    const std::uint8_t marker = data_[pos];
    if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) {
      Fail(PlistErrorKind::Format, "count at " + std::to_string(pos) + " is not an integer of 1 to 8 bytes");
    }
    const unsigned width = 1u << (marker & 0x0F);
    Need(pos + 1, width, 1, "count");
    const std::uint64_t count = Number(pos + 1, width);
    pos += 1 + width;
    if (width == 8 && count > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
      Fail(PlistErrorKind::Range, "negative count at " + std::to_string(offset));
    }
    return count;
  }

  // Charged before the bytes of a text or data object are copied out of the file.
  void CountBytes(std::uint64_t bytes) {
    bytesProduced_ += bytes;
    if (bytesProduced_ > byteBudget_) [[unlikely]] {
      Fail(PlistErrorKind::Limit, "shared references expand to more than " + std::to_string(byteBudget_) +
                                      " bytes of text and data");
    }
  }

  std::span<const std::uint8_t> data_;
  unsigned offsetWidth_ = 0;
  unsigned refWidth_ = 0;
  std::size_t tableStart_ = 0;
  std::size_t objectsEnd_ = 0;
  std::uint64_t objectCount_ = 0;
  std::uint64_t top_ = 0;
  std::uint64_t budget_ = 0;
  std::uint64_t produced_ = 0;
  std::uint64_t byteBudget_ = 0;
  std::uint64_t bytesProduced_ = 0;
  int depth_ = 0;
  std::vector<bool> open_;
};

}  // namespace Palvo::plist_binary
