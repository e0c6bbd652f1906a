#pragma once
// SIGINT and SIGTERM end a headless run promptly, whatever its frame is doing, with the
// shell's status for the signal (130, 143), after the game's save hook. Internal to the frame
// loop (RunLoop.cpp), which holds one of these for the length of a headless run:
//
//   SignalExit exit(options.beforeSignalExit);
//   for (...) {
//     if (int status = exit.Check()) return status;  // between frames: the hook ran here
//     Engine::Step(dt);
//   }
//
// The handler only notes the signal. The frame loop sees it between frames, runs the hook on
// the main thread and returns the status. A frame that does not end within `grace` (stuck in
// a long computation) is not waited for: a watcher thread runs the hook itself, while the main
// thread is still inside that frame, and ends the process with the status. A second signal
// ends the process at once, without the hook. The previous handlers come back when the object
// goes.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace engine {

class SignalExit {
 public:
  explicit SignalExit(std::function<void()> saveHook,
                      std::chrono::milliseconds grace = std::chrono::milliseconds(1500));
  ~SignalExit();
  SignalExit(const SignalExit&) = delete;
  SignalExit& operator=(const SignalExit&) = delete;

  /// 0 while no signal came; else runs the hook (unless the watcher already has) and returns
  /// 128 + the signal number.
  int Check();

  /// The exit status of a signal: 128 + its number (SIGINT 130, SIGTERM 143).
  static int StatusFor(int signal) { return 128 + signal; }

 private:
  void Watch();
  bool ClaimHook();

  std::function<void()> saveHook_;
  std::chrono::milliseconds grace_;
  std::atomic<bool> hookClaimed_{false};
  std::atomic<bool> stopping_{false};
  std::thread watcher_;
};

}  // namespace engine
