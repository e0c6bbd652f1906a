#pragma once
// The value tree of a property list: what the readers produce and the writers take.
//
// A value is one of: null, boolean, 32-bit or 64-bit integer, single- or double-precision
// real, text (UTF-8), date, byte data, array, dictionary. The readers produce 32-bit
// integers and double-precision reals only; the other two widths exist so that callers can
// write them (see PLVPlist.h for what each writer does with them).
//
// A dictionary has text keys, each key once, and keeps its entries in insertion order (for
// a file that is the order of the file). Values are plain values: copying a value copies
// the whole tree.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ratio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Palvo {

class PlistValue;
struct PlistDictionaryEntry;

/// Ticks of 100 ns, the resolution of a date read from XML.
using PlistDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
/// A date and time in UTC (a clock reading without time zone), years 1 to 9999.
using PlistDate = std::chrono::time_point<std::chrono::system_clock, PlistDuration>;
using PlistData = std::vector<std::uint8_t>;
using PlistArray = std::vector<PlistValue>;

/// Text keys to values in insertion order; a key is present at most once.
class PlistDictionary {
 public:
  using Entry = PlistDictionaryEntry;
  using const_iterator = std::vector<Entry>::const_iterator;

  PlistDictionary();
  ~PlistDictionary();
  PlistDictionary(const PlistDictionary& other);
  PlistDictionary(PlistDictionary&& other) noexcept;
  PlistDictionary& operator=(const PlistDictionary& other);
  PlistDictionary& operator=(PlistDictionary&& other) noexcept;

  std::size_t size() const;
  bool empty() const;
  void reserve(std::size_t count);

  /// Appends an entry; returns false and changes nothing when the key is already present.
  bool Add(std::string key, PlistValue value);
  /// Appends `key` with a null value and returns that value for the caller to fill in;
  /// nullptr (and no change) when the key is already present.
  PlistValue* TryAdd(std::string key);
  /// Replaces the value of `key`, or appends the entry when the key is new.
  void Set(std::string key, PlistValue value);

  /// The value of `key`, or nullptr when the key is absent.
  const PlistValue* Find(std::string_view key) const;
  PlistValue* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  /// Entries by position, in insertion order.
  const Entry& EntryAt(std::size_t index) const;
  PlistValue& ValueAt(std::size_t index);
  const_iterator begin() const;
  const_iterator end() const;

  /// Same entries in the same order.
  bool operator==(const PlistDictionary& other) const;

 private:
  struct Index;  // hash slots for large dictionaries; small ones are searched in order

  std::ptrdiff_t IndexOf(std::string_view key) const;
  void Append(std::string&& key, PlistValue&& value);
  void IndexLast();

  std::vector<Entry> entries_;
  std::unique_ptr<Index> index_;
};

/// The kinds of value, in the order of PlistValue::Storage's alternatives.
enum class PlistKind {
  Null,
  Boolean,
  Integer32,
  Integer64,
  Real32,
  Real64,
  Text,
  Date,
  Data,
  Array,
  Dictionary,
};

class PlistValue {
 public:
  using Storage = std::variant<std::nullptr_t, bool, std::int32_t, std::int64_t, float, double,
                               std::string, PlistDate, PlistData, PlistArray, PlistDictionary>;

  PlistValue() noexcept : storage_(nullptr) {}
  PlistValue(std::nullptr_t) noexcept : storage_(nullptr) {}
  PlistValue(bool value) noexcept : storage_(value) {}
  PlistValue(std::int32_t value) noexcept : storage_(value) {}
  PlistValue(std::int64_t value) noexcept : storage_(value) {}
  PlistValue(float value) noexcept : storage_(value) {}
  PlistValue(double value) noexcept : storage_(value) {}
  PlistValue(std::string value) noexcept : storage_(std::move(value)) {}
  PlistValue(std::string_view value) : storage_(std::string(value)) {}
  PlistValue(const char* value) : storage_(std::string(value)) {}
  PlistValue(PlistDate value) noexcept : storage_(value) {}
  PlistValue(PlistData value) noexcept : storage_(std::move(value)) {}
  PlistValue(PlistArray value) noexcept : storage_(std::move(value)) {}
  PlistValue(PlistDictionary value) noexcept : storage_(std::move(value)) {}

  PlistKind kind() const { return static_cast<PlistKind>(storage_.index()); }
  bool IsNull() const { return kind() == PlistKind::Null; }

  /// True when the value holds a T (one of Storage's alternatives).
  template <typename T>
  bool Is() const {
    return std::holds_alternative<T>(storage_);
  }
  /// The held T, or nullptr when the value holds another kind.
  template <typename T>
  const T* As() const {
    return std::get_if<T>(&storage_);
  }
  template <typename T>
  T* As() {
    return std::get_if<T>(&storage_);
  }

  const Storage& storage() const { return storage_; }
  Storage& storage() { return storage_; }

  /// Same kind and equal contents (reals compare as numbers, so NaN differs from itself).
  bool operator==(const PlistValue& other) const;

 private:
  Storage storage_;
};

struct PlistDictionaryEntry {
  std::string key;
  PlistValue value;

  bool operator==(const PlistDictionaryEntry& other) const = default;
};

inline std::size_t PlistDictionary::size() const { return entries_.size(); }
inline bool PlistDictionary::empty() const { return entries_.empty(); }

/// The name of a kind as the error texts and tools write it ("dictionary", "integer", ...).
std::string_view PlistKindName(PlistKind kind);

}  // namespace Palvo
