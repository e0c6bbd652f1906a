#pragma once
// The one error type of the storage layer. SaveStore throws it; PlayerPrefs logs it.
#include <stdexcept>
#include <string>

namespace engine {

class StorageError : public std::runtime_error {
 public:
  enum class Kind {
    Missing,     // no record is stored under the key
    Unreadable,  // a record is stored but is not valid JSON or does not fit the requested type
    Unwritable,  // the record cannot be encoded (for example a string that is not UTF-8)
    Io,          // the database cannot be opened, read or written
  };

  StorageError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace engine
