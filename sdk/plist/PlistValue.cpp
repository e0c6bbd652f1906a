/*
 * Implements an ordered dictionary with unique keys, along with comparison and kind names for
 * values. Entries sit in a vector in insertion order, and lookups scan it while it is small. Past
 * a size limit a hash table of positions is built beside it, and each insertion must then record
 * its entry there before the next lookup. Lookup goes through one function that hides which of the
 * two is in use.
 */
#include "sdk/plist/PlistValue.h"

#include <functional>
#include <utility>

namespace Palvo {

namespace {

// Dictionaries up to this size are searched in order; larger ones get hash slots.
constexpr std::size_t kLinearSearchLimit = 12;

// Stored keys and looked-up keys must both be hashed through this function, or equal keys could
// land in different slots.
std::size_t HashKey(std::string_view key) { return std::hash<std::string_view>{}(key); }

}  // namespace

// Open addressing over entry positions: a slot holds position + 1, or 0 when free.
// The slot count is a power of two and at least twice the entry count.
struct PlistDictionary::Index {
  // Positions are held rather than pointers, so the slots stay valid when the entry vector
  // reallocates or is copied.
  std::vector<std::uint32_t> slots;

  // Works as a remainder only because the slot count is a power of two.
  std::size_t Mask() const { return slots.size() - 1; }
};

PlistDictionary::PlistDictionary() = default;
// Defined here, where Index is complete, because destroying the owned index needs its full type.
PlistDictionary::~PlistDictionary() = default;
PlistDictionary::PlistDictionary(PlistDictionary&& other) noexcept = default;
PlistDictionary& PlistDictionary::operator=(PlistDictionary&& other) noexcept = default;

PlistDictionary::PlistDictionary(const PlistDictionary& other) : entries_(other.entries_) {
  // The copied entries keep their order, so the slots can be copied without hashing any key again.
  if (other.index_) index_ = std::make_unique<Index>(*other.index_);
}

PlistDictionary& PlistDictionary::operator=(const PlistDictionary& other) {
  if (this != &other) {
    // Copying first leaves this dictionary unchanged if the copy throws, and keeps `other` alive
    // long enough when it is nested inside one of the values being replaced.
    PlistDictionary copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void PlistDictionary::reserve(std::size_t count) { entries_.reserve(count); }

std::ptrdiff_t PlistDictionary::IndexOf(std::string_view key) const {
  if (!index_) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].key == key) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  }
  const std::size_t mask = index_->Mask();
  // Linear probing: the search ends at the key or at the first free slot. At least half of the
  // slots are free, so it terminates.
  for (std::size_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = index_->slots[slot];
    if (held == 0) return -1;
    if (entries_[held - 1].key == key) return static_cast<std::ptrdiff_t>(held - 1);
  }
}

// Records the last entry in the slots, creating or doubling them as needed.
void PlistDictionary::IndexLast() {
  const std::size_t count = entries_.size();
  // Up to 12 entries there is no index; the 13th builds one over all entries.
  if (!index_ && count <= kLinearSearchLimit) return;
  if (!index_ || index_->slots.size() < 2 * count) {
    // The new table has at least four slots per entry: 13 entries need 52 and get 64. Those last
    // through 32 entries, and the 33rd needs 132 and gets 256.
    std::size_t slotCount = 32;
    while (slotCount < 4 * count) slotCount *= 2;
    auto index = std::make_unique<Index>();
    index->slots.assign(slotCount, 0);
    const std::size_t mask = index->Mask();
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t slot = HashKey(entries_[i].key) & mask;
      while (index->slots[slot] != 0) slot = (slot + 1) & mask;
      index->slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
    index_ = std::move(index);
    return;
  }
  const std::size_t mask = index_->Mask();
  std::size_t slot = HashKey(entries_.back().key) & mask;
  while (index_->slots[slot] != 0) slot = (slot + 1) & mask;
  index_->slots[slot] = static_cast<std::uint32_t>(count);
}

// Constructs the entry in place: a value is moved once on its way in.
void PlistDictionary::Append(std::string&& key, PlistValue&& value) {
  // Does not look for duplicates, so callers must have ruled the key out with IndexOf.
  Entry& entry = entries_.emplace_back();
  entry.key = std::move(key);
  entry.value = std::move(value);
  IndexLast();
}

bool PlistDictionary::Add(std::string key, PlistValue value) {
  // On a duplicate the stored value stays as it is and the one passed in is dropped.
  if (IndexOf(key) >= 0) return false;
  Append(std::move(key), std::move(value));
  return true;
}

PlistValue* PlistDictionary::TryAdd(std::string key) {
  if (IndexOf(key) >= 0) return nullptr;
  Entry& entry = entries_.emplace_back();
  entry.key = std::move(key);
  // Must follow the key assignment, since it hashes the key of the last entry. It leaves the entry
  // vector alone, so `entry` remains valid.
  IndexLast();
  // The pointer lets the caller fill the value in place; it holds only until another insertion or
  // a reserve moves the entries.
  return &entry.value;
}

void PlistDictionary::Set(std::string key, PlistValue value) {
  const std::ptrdiff_t at = IndexOf(key);
  if (at >= 0) {
    // Replacing keeps the entry's position and key, so the index needs no update.
    entries_[static_cast<std::size_t>(at)].value = std::move(value);
    return;
  }
  Append(std::move(key), std::move(value));
}

const PlistValue* PlistDictionary::Find(std::string_view key) const {
  const std::ptrdiff_t at = IndexOf(key);
  return at < 0 ? nullptr : &entries_[static_cast<std::size_t>(at)].value;
}

PlistValue* PlistDictionary::Find(std::string_view key) {
  const std::ptrdiff_t at = IndexOf(key);
  return at < 0 ? nullptr : &entries_[static_cast<std::size_t>(at)].value;
}

const PlistDictionary::Entry& PlistDictionary::EntryAt(std::size_t index) const {
  // A bad index throws std::out_of_range from the vector, not PlistError.
  return entries_.at(index);
}

// Gives write access to the value alone; changing a key in place would leave its slot wrong.
PlistValue& PlistDictionary::ValueAt(std::size_t index) { return entries_.at(index).value; }

PlistDictionary::const_iterator PlistDictionary::begin() const { return entries_.begin(); }
PlistDictionary::const_iterator PlistDictionary::end() const { return entries_.end(); }

bool PlistDictionary::operator==(const PlistDictionary& other) const {
  // Order counts: the same pairs in a different order compare unequal. The index plays no part.
  return entries_ == other.entries_;
}

// The kind held counts as well as the content, so a 32-bit 5 differs from a 64-bit 5, and a NaN is
// unequal even to itself.
bool PlistValue::operator==(const PlistValue& other) const { return storage_ == other.storage_; }

std::string_view PlistKindName(PlistKind kind) {
  switch (kind) {
    case PlistKind::Null: return "null";
    case PlistKind::Boolean: return "boolean";
    case PlistKind::Integer32: return "integer";
    case PlistKind::Integer64: return "64-bit integer";
    case PlistKind::Real32: return "single-precision real";
    case PlistKind::Real64: return "real";
    case PlistKind::Text: return "string";
    case PlistKind::Date: return "date";
    case PlistKind::Data: return "data";
    case PlistKind::Array: return "array";
    case PlistKind::Dictionary: return "dictionary";
  }
  // Reached only by a value that is none of the enumerators, such as one made by a cast.
  return "unknown";
}

}  // namespace Palvo
