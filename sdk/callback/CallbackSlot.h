#pragma once
// One registry slot: holds at most one callback, shared between the main thread (which stores
// callbacks) and Java threads (which deliver answers). Every operation is one exchange under a
// small lock, so a reader never sees a half-written slot and two answers racing for a one-shot
// slot cannot both take the callback.
//
//   slot.Store(f);              // replace (an empty f empties the slot); the old one is dropped
//   if (auto f = slot.Take())   // one-shot slots: take and empty in one step
//     (*f)(args...);
//   if (auto f = slot.Load())   // persistent slots: read, keep the callback in place
//     (*f)(args...);
//
// The handle returned by Take/Load keeps the callback alive while it runs, even if the slot is
// replaced meanwhile (for instance by the callback itself). Callbacks never run under the lock.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace Palvo {

template <typename Signature>
class CallbackSlot {
 public:
  using Function = std::function<Signature>;
  using Handle = std::shared_ptr<const Function>;

  constexpr CallbackSlot() = default;
  CallbackSlot(const CallbackSlot&) = delete;
  CallbackSlot& operator=(const CallbackSlot&) = delete;

  /// Replaces the held callback with `callback`; an empty function empties the slot.
  void Store(Function callback) {
    Handle fresh = callback ? std::make_shared<const Function>(std::move(callback)) : nullptr;
    Handle old;
    {
      std::lock_guard lock(mutex_);
      old = std::exchange(held_, std::move(fresh));
    }
    // `old` is destroyed here, outside the lock: destroying a callback may run arbitrary code.
  }

  /// Empties the slot and returns what it held (null when it was empty).
  Handle Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(held_, nullptr);
  }

  /// Returns the held callback (null when empty) and leaves it in the slot.
  Handle Load() const {
    std::lock_guard lock(mutex_);
    return held_;
  }

  void Clear() { Store(nullptr); }

  bool IsEmpty() const { return Load() == nullptr; }

 private:
  mutable std::mutex mutex_;
  Handle held_;
};

}  // namespace Palvo
