#include "engine/render/SignalExit.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace engine {

namespace {

// What the handler may touch: a lock-free atomic and a pipe.
std::atomic<int> gSignal{0};
int gWake[2] = {-1, -1};
std::atomic<bool> gActive{false};
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

extern "C" void OnQuitSignal(int signal) {
  int none = 0;
  if (!gSignal.compare_exchange_strong(none, signal)) _exit(SignalExit::StatusFor(signal));  // asked twice
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(gWake[1], &byte, 1);
}

void Wait(std::chrono::milliseconds duration) {
  poll(nullptr, 0, static_cast<int>(duration.count()));
}

}  // namespace

SignalExit::SignalExit(std::function<void()> saveHook, std::chrono::milliseconds grace)
    : saveHook_(std::move(saveHook)), grace_(grace) {
  if (gActive.exchange(true)) return;  // one at a time: the outer run keeps the handlers
  gSignal = 0;
  if (pipe2(gWake, O_CLOEXEC) != 0) {
    gWake[0] = gWake[1] = -1;
    gActive = false;
    return;
  }
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &gPreviousInt);
  sigaction(SIGTERM, &action, &gPreviousTerm);
  watcher_ = std::thread([this] { Watch(); });
}

SignalExit::~SignalExit() {
  if (!watcher_.joinable()) return;
  stopping_ = true;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(gWake[1], &byte, 1);
  watcher_.join();
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  close(gWake[0]);
  close(gWake[1]);
  gWake[0] = gWake[1] = -1;
  gSignal = 0;
  gActive = false;
}

bool SignalExit::ClaimHook() { return !hookClaimed_.exchange(true); }

int SignalExit::Check() {
  const int signal = gSignal.load();
  if (signal == 0) return 0;
  if (!ClaimHook()) {
    // The watcher gave up on the frame and is saving; it ends the process.
    while (true) Wait(std::chrono::milliseconds(1000));
  }
  if (saveHook_) saveHook_();
  return StatusFor(signal);
}

void SignalExit::Watch() {
  char byte = 0;
  while (!stopping_) {
    const ssize_t n = read(gWake[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || stopping_) return;
    const int signal = gSignal.load();
    if (signal == 0) continue;
    // Give the frame loop its chance to end the run between frames.
    const auto deadline = std::chrono::steady_clock::now() + grace_;
    while (!stopping_ && !hookClaimed_ && std::chrono::steady_clock::now() < deadline)
      Wait(std::chrono::milliseconds(10));
    if (stopping_) return;
    if (!ClaimHook()) {
      // The frame loop is saving; it returns the status itself.
      while (!stopping_) Wait(std::chrono::milliseconds(10));
      return;
    }
    if (saveHook_) saveHook_();
    std::fflush(nullptr);
    _exit(StatusFor(signal));
  }
}

}  // namespace engine
