/*
 * Keeps a mutex-guarded queue of actions that threads post and the frame loop drains. Post numbers
 * each action, BeginFrame saves the next free number as the cutoff, and RunPending takes actions
 * from the front until it meets one at or past that cutoff. Until the first BeginFrame the cutoff
 * is 0, so nothing runs.
 */
#include "engine/core/MainThread.h"

#include "engine/core/Log.h"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace engine {

namespace {

struct Posted {
  std::uint64_t sequence;
  std::function<void()> action;
};

struct Queue {
  std::mutex mutex;
  std::deque<Posted> actions;
  std::uint64_t nextSequence = 0;
  std::uint64_t frameCutoff = 0;
  std::thread::id mainThread;
  bool mainKnown = false;
};

// Leaked on purpose: Java threads may still post while static destructors run at exit.
Queue& TheQueue() {
  static Queue* queue = new Queue();
  return *queue;
}

}  // namespace

void MainThread::Post(std::function<void()> action) {
  // An empty std::function would throw when called, so it is never queued.
  if (!action) return;
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.actions.push_back({q.nextSequence++, std::move(action)});
}

bool MainThread::IsMainThread() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.mainKnown && q.mainThread == std::this_thread::get_id();
}

void MainThread::MarkCurrentThreadAsMain() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.mainThread = std::this_thread::get_id();
  q.mainKnown = true;
}

void MainThread::BeginFrame() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  if (!q.mainKnown) {
    q.mainThread = std::this_thread::get_id();
    q.mainKnown = true;
  }
  // With posts 0 to 2 queued the cutoff is 3; an action that posts again gets number 3 and waits,
  // so RunPending cannot loop forever.
  q.frameCutoff = q.nextSequence;
}

void MainThread::RunPending() {
  Queue& q = TheQueue();
  for (;;) {
    std::function<void()> action;
    {
      std::lock_guard lock(q.mutex);
      if (q.actions.empty() || q.actions.front().sequence >= q.frameCutoff) return;
      action = std::move(q.actions.front().action);
      q.actions.pop_front();
    }
    // The lock is released by now, since the action may itself call Post, which takes the same
    // non-recursive mutex.
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error(std::string("MainThread: posted action threw: ") + e.what());
    } catch (...) {
      Log::Error("MainThread: posted action threw");
    }
  }
}

std::size_t MainThread::PendingCount() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.actions.size();
}

}  // namespace engine
