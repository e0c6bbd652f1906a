#pragma once
// The one door from other threads (the Java side) to the main thread: an action posted from
// any thread runs once, on the main thread, in a later frame, in posting order.
//
// The queue is the one piece of engine state that does not belong to the engine instance, on
// purpose: Java threads post at any time, also before the first instance exists, while
// Engine::Shutdown frees one and after it (an SDK answer arriving as the app closes). Were
// the queue in the instance, a post would have to take a lock that Shutdown also holds and
// drop or park the action when no instance is there; kept apart (process-lifetime, never
// freed, so a post during static destruction at exit is safe too), a post only takes the
// queue's own mutex, and an action posted across a Shutdown runs in the next instance's
// first frame.
#include <cstdint>
#include <functional>

namespace engine {

class MainThread {
 public:
  /// Thread safe. The action runs at the end of the first frame that begins after this call.
  static void Post(std::function<void()> action);

  /// True on the thread that runs the frame loop (the thread that first called
  /// MarkCurrentThreadAsMain, or the first to run a frame).
  static bool IsMainThread();
  static void MarkCurrentThreadAsMain();

  // Frame-loop side (Engine::Step calls these; tests may drive them directly).
  /// Remembers which posts were made before this frame began.
  static void BeginFrame();
  /// Runs every action posted before the last BeginFrame, in posting order. Actions posted
  /// meanwhile (also by the actions themselves) wait for a later frame.
  static void RunPending();
  /// Number of actions waiting.
  static std::size_t PendingCount();
};

}  // namespace engine
