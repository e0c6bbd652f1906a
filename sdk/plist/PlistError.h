#pragma once
// The one error type of the property-list reader and writer. Every failure throws it; no
// partial value or partial file is ever returned.
#include <stdexcept>
#include <string>

namespace Palvo {

enum class PlistErrorKind {
  Format,        // malformed input: XML, number, date or Base64 text, binary structure
  Range,         // a value, offset, reference or count outside what the data or the kind holds
  Type,          // a value of the wrong kind where another is required (a key that is not text)
  DuplicateKey,  // a dictionary key seen twice
  Unsupported,   // an XML node or binary object kind the format does not handle here
  Limit,         // nesting, reference cycles or expansion beyond the reader's bounds
  Argument,      // a value the writer cannot encode (null in binary, a character XML cannot carry)
  Io,            // a file or stream that cannot be opened, read or written
};

class PlistError : public std::runtime_error {
 public:
  PlistError(PlistErrorKind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}

  PlistErrorKind kind() const { return kind_; }

 private:
  PlistErrorKind kind_;
};

}  // namespace Palvo
