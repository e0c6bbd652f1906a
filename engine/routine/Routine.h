#pragma once
// Resumable routines on C++20 coroutines, resumed once per frame after Update:
//
//   Routine Spawner::Wave(int count, float interval) {   // parameters by value
//     for (int i = 0; i < count; ++i) { Spawn(); co_await WaitForSeconds(interval); }
//     co_await Blink(2);      // a child routine: starts at once, the parent goes on when it ends
//   }
//   StartCoroutine(Wave(3, 0.5f));   // runs to its first co_await immediately
//
// A Routine owns its coroutine frame; a parent awaiting a child owns the child through the
// temporary Routine in its own frame, so destroying a root frees the whole chain. Lambdas that
// are coroutines must not capture by reference.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

/// Resume on the first frame whose time is at least `seconds` after the await. The object
/// holds only the delay, so one instance may be shared and awaited by many routines.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};

/// Resume `frames` frames later (1: the next frame, like yielding null).
struct WaitForFrames {
  explicit WaitForFrames(int n = 1) : frames(n) {}
  int frames;
};
using NextFrame = WaitForFrames;

/// Resume on the first frame (checked once per frame, from the next one) where the predicate holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Seconds, Frames, Predicate, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    long long resumeFrame = 0;
    std::function<bool()> predicate;
    Handle child;   // the routine this one awaits (owned by this frame's temporary)
    Handle parent;  // the routine that awaits this one
    bool cancelled = false;  // stopped: a child that ends must not hand control back here

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        // Hand control back to the awaiting parent, which continues in this same frame.
        if (Handle parent = h.promise().parent; parent && !parent.promise().cancelled) {
          parent.promise().child = {};
          parent.promise().wait = WaitKind::None;
          return parent;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForFrames w);
    std::suspend_always await_transform(WaitUntil w);
    struct ChildAwaiter {
      Handle child;
      bool await_ready() { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(Handle self) {
        self.promise().wait = WaitKind::Child;
        self.promise().child = child;
        child.promise().parent = self;
        return child;  // the child starts at once
      }
      void await_resume() {}
    };
    ChildAwaiter await_transform(Routine& child) { return {child.handle_}; }
    ChildAwaiter await_transform(Routine&& child) { return {child.handle_}; }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  /// Gives up ownership of the frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
