/*
 * Sends each message to a stderr logger and to the captures alive at that moment. Info, Warning
 * and Error go through Write, which tests the switch, escapes NULs, prints, and then appends a
 * copy to each registered capture. A capture adds its Impl to the shared list when constructed and
 * takes it out when destroyed. Where two locks are held, capturesMutex comes before the capture's
 * own mutex; the reading methods take only the latter.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace engine {

struct LogCapture::Impl {
  mutable std::mutex mutex;
  std::vector<LogEntry> entries;
};

namespace {

struct LogState {
  std::atomic<bool> enabled{true};
  std::mutex capturesMutex;
  std::vector<LogCapture::Impl*> captures;
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    logger = std::make_shared<spdlog::logger>("engine", sink);
    logger->set_pattern("[%^%l%$] %v");
    // Info is the lowest level ToSpd returns, so the logger's own filter drops nothing that Write
    // passes to it.
    logger->set_level(spdlog::level::info);
  }
};

// Leaked on purpose: Java threads may still log while static destructors run at exit.
LogState& State() {
  static LogState* state = new LogState();
  return *state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view rawMessage) {
  LogState& state = State();
  // Relaxed order is enough because the flag guards no other data. A write already past this test
  // when the switch goes off still comes out.
  if (!state.enabled.load(std::memory_order_relaxed)) return;
  // A NUL inside a line (from Java text, say) would cut it wherever it is printed as C text.
  std::string escaped;
  std::string_view message = rawMessage;
  if (rawMessage.find('\0') != std::string_view::npos) {
    for (char c : rawMessage) {
      if (c == '\0') escaped += "\\0";
      else escaped += c;
    }
    message = escaped;
  }
  // The text is an argument and not the format string, so braces in a message are printed as they
  // stand.
  state.logger->log(ToSpd(level), "{}", message);
  // Held through the loop so that no capture can be unregistered and its Impl deleted while a line
  // is being added to it.
  std::lock_guard lock(state.capturesMutex);
  for (LogCapture::Impl* capture : state.captures) {
    std::lock_guard entriesLock(capture->mutex);
    capture->entries.push_back({level, std::string(message)});
  }
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

void SetEnabled(bool enabled) { State().enabled.store(enabled); }
bool IsEnabled() { return State().enabled.load(); }

}  // namespace Log

LogCapture::LogCapture() : impl_(new Impl()) {
  LogState& state = State();
  std::lock_guard lock(state.capturesMutex);
  state.captures.push_back(impl_);
}

LogCapture::~LogCapture() {
  LogState& state = State();
  {
    std::lock_guard lock(state.capturesMutex);
    // After this erase no Write can reach impl_, which is why the delete may follow outside the
    // lock.
    std::erase(state.captures, impl_);
  }
  delete impl_;
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->entries;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> out;
  for (const LogEntry& e : impl_->entries)
    if (e.level == level) out.push_back(e.message);
  return out;
}

std::size_t LogCapture::Count(std::string_view message) const {
  std::lock_guard lock(impl_->mutex);
  // Compares with the stored text, where a NUL has already become a backslash and a zero.
  return std::count_if(impl_->entries.begin(), impl_->entries.end(),
                       [&](const LogEntry& e) { return e.message == message; });
}

std::size_t LogCapture::CountContaining(std::string_view part) const {
  std::lock_guard lock(impl_->mutex);
  return std::count_if(impl_->entries.begin(), impl_->entries.end(),
                       [&](const LogEntry& e) { return e.message.find(part) != std::string::npos; });
}

void LogCapture::Clear() {
  std::lock_guard lock(impl_->mutex);
  impl_->entries.clear();
}

}  // namespace engine
