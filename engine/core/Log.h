#pragma once
// Levelled logging for the whole process, on spdlog. One global switch turns every
// message off or on (the SDK's logger switch maps onto it). Thread safe: Java threads log too.
// A NUL character inside a message is written as the two characters "\0", so a line never
// ends early wherever it is printed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

/// The global switch: while off, nothing is written anywhere (captures included).
void SetEnabled(bool enabled);
bool IsEnabled();
}  // namespace Log

struct LogEntry {
  LogLevel level;
  std::string message;
};

/// Records every line logged while it lives (tests check specified log lines to the letter).
/// Captures nest: each one sees every line written during its own lifetime.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Messages(LogLevel level) const;
  /// Number of lines equal to `message` (any level).
  std::size_t Count(std::string_view message) const;
  /// Number of lines that contain `part` (any level).
  std::size_t CountContaining(std::string_view part) const;
  bool Contains(std::string_view message) const { return Count(message) > 0; }
  void Clear();

  struct Impl;  // shared with the log writer

 private:
  Impl* impl_;
};

}  // namespace engine
