#pragma once
// Removing from a list while the engine walks it. A walk calls code that may remove items from
// the very list being walked: a hook destroys a component, a tween's callback kills another
// tween, a routine stops another, an OnDestroy destroys more objects. That code must not
// erase (the walk's indices would shift and it would skip or repeat items) nor free what the
// walk is about to read. Every such list in the engine goes through the two types below, so
// there is one rule for all of them:
//
// - WalkGuard says whether a walk is in progress. A walk holds a WalkGuard::Scope for as long
//   as it runs; walks may nest (a tween callback that kills tweens walks the tween list too).
// - DeferredList<T> is the walked list with its guard. A removal marks the item in place (a
//   pointer becomes null; other item types carry their own mark, such as a stopped flag) and
//   calls Defer. Flush then drops every marked item, unless a walk is in progress: then it
//   does nothing and the owner's next Flush does it. Each owner flushes at a documented point
//   (the end of its walk, the end of the frame).
//
// A walk must skip marked items. Items added during a walk are appended; a walk that took its
// count first (ForEach does) does not reach them, so they first run on the next walk.
// Not thread safe: the engine's lists live on the main thread.
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class WalkGuard {
 public:
  /// Marks a walk in progress for its lifetime.
  class [[nodiscard]] Scope {
   public:
    explicit Scope(WalkGuard& guard) : guard_(guard) { ++guard_.depth_; }
    ~Scope() { --guard_.depth_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    WalkGuard& guard_;
  };

  bool walking() const { return depth_ > 0; }

 private:
  int depth_ = 0;
};

template <class T>
class DeferredList {
 public:
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  /// The items, marked ones included until the next Flush.
  const std::vector<T>& items() const { return items_; }

  void Add(T item) { items_.push_back(std::move(item)); }

  /// Holds the list's guard: removals wait for a Flush after the walk.
  WalkGuard::Scope Walk() { return WalkGuard::Scope(guard_); }
  bool walking() const { return guard_.walking(); }

  /// An item has been marked for removal: the next Flush outside a walk drops it.
  void Defer() { pending_ = true; }
  bool pending() const { return pending_; }

  /// Drops every item for which `marked(item)` holds, in one pass, keeping the order of the
  /// others; `marked` may also release what the item owns. Does nothing while a walk is in
  /// progress or nothing was deferred. Returns whether it dropped items. Removals deferred by
  /// what `marked` releases are dropped before it returns.
  template <class Marked>
  bool Flush(Marked&& marked) {
    if (guard_.walking() || !pending_) return false;
    while (pending_) {
      pending_ = false;
      WalkGuard::Scope releasing(guard_);  // a nested Flush waits for this pass
      std::erase_if(items_, marked);
    }
    return true;
  }

  // Lists of pointers: the mark is nullptr.

  /// Calls fn(*item) for every unmarked item present when the walk began, in order.
  template <class Fn>
    requires std::is_pointer_v<T>
  void ForEach(Fn&& fn) {
    WalkGuard::Scope walk(guard_);
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count && i < items_.size(); ++i)
      if (T item = items_[i]) fn(*item);
  }
  /// Removes `item` now, or during a walk empties its slot until the next Flush.
  void Remove(T item)
    requires std::is_pointer_v<T>
  {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    if (guard_.walking()) {
      *it = nullptr;
      Defer();
    } else {
      items_.erase(it);
    }
  }
  /// Empties the list now, or during a walk empties every slot until the next Flush.
  void Clear()
    requires std::is_pointer_v<T>
  {
    if (!guard_.walking()) {
      items_.clear();
      pending_ = false;
      return;
    }
    std::fill(items_.begin(), items_.end(), nullptr);
    Defer();
  }
  /// Drops the emptied slots (outside a walk).
  bool Flush()
    requires std::is_pointer_v<T>
  {
    return Flush([](T item) { return item == nullptr; });
  }

 private:
  std::vector<T> items_;
  WalkGuard guard_;
  bool pending_ = false;
};

}  // namespace engine
