#pragma once
// Event<Args...>: the engine's one signal. Whoever owns the event emits it; whoever wants to
// hear it subscribes a handler. Buttons, the pointer relays and the game all use it.
//
//   engine::Event<bool> levelEnded;
//   levelEnded.Subscribe(*this, [this](bool won) { ShowResult(won); });   // ends with *this
//   levelEnded.Emit(true);
//
// Emit is synchronous: every handler has run when it returns, in the order the handlers were
// subscribed, so an emitter that goes on after Emit finds the subscribers' reactions done.
// Emit calls the handlers listed when it began: a handler that subscribes or unsubscribes (also
// itself) changes the next emission, not the running one. A subscriber freed meanwhile is
// skipped at once.
//
// Three kinds of subscription:
//   Subscribe(object, handler)  lasts while `object` (a game object or a component) exists:
//                               once it has been freed the handler never runs again, the way a
//                               Ref<T> reads as empty. The usual choice of a component.
//   Subscribe(handler)          lasts until Unsubscribe(id) or the event's own end.
//   Listen(handler)             returns a Subscription that unsubscribes when it goes, for
//                               subscribers that are not scene objects (tools, watchers).
// An event that ends (its owner is destroyed) drops every subscription; a Subscription that
// outlives it does nothing. Events are neither copied nor moved. Main thread only.
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionId = std::uint64_t;

/// Unsubscribes its handler when it is destroyed or reset; move-only.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<void> event, std::function<void()> cancel)
      : event_(std::move(event)), cancel_(std::move(cancel)) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      event_ = std::move(other.event_);
      cancel_ = std::move(other.cancel_);
      other.cancel_ = nullptr;
    }
    return *this;
  }
  ~Subscription() { reset(); }

  /// Unsubscribes now (nothing when the event has ended).
  void reset() {
    if (cancel_ && !event_.expired()) cancel_();
    cancel_ = nullptr;
    event_.reset();
  }

 private:
  std::weak_ptr<void> event_;
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Subscribes `handler` for as long as `subscriber` exists.
  SubscriptionId Subscribe(const Object& subscriber, Handler handler) {
    return Insert(entries_.size(), std::move(handler), subscriber.LifeToken(), true);
  }
  /// Subscribes `handler` until Unsubscribe.
  SubscriptionId Subscribe(Handler handler) { return Insert(entries_.size(), std::move(handler), {}, false); }
  /// Subscribes `handler` until the returned Subscription goes.
  [[nodiscard]] Subscription Listen(Handler handler) {
    const SubscriptionId id = Subscribe(std::move(handler));
    return Subscription(alive_, [this, id] { Unsubscribe(id); });
  }
  /// Returns whether the subscription was there (a subscriber's that has gone is not).
  bool Unsubscribe(SubscriptionId id) {
    return RemoveIf([id](const Entry& e) { return e.id == id; }) > 0;
  }
  void UnsubscribeAll() {
    RemoveIf([](const Entry&) { return true; });
  }

  /// Subscriptions whose handler would run now.
  int count() const {
    int n = 0;
    for (const Entry& e : entries_) n += !e.removed && e.Live();
    for (const Pending& p : added_) n += p.entry.Live();
    return n;
  }
  bool empty() const { return count() == 0; }

  /// Runs every live handler with `args`, in subscription order. Nothing is copied, so an
  /// emission allocates nothing: while handlers run, the list neither grows nor shrinks
  /// (subscriptions made meanwhile wait in a side list, removed ones are only marked) and it
  /// settles when the outermost emission ends.
  void Emit(Args... args) {
    if (entries_.empty()) return;
    struct Scope {  // also when a handler throws
      Event& event;
      explicit Scope(Event& e) : event(e) { ++event.emitting_; }
      ~Scope() {
        if (--event.emitting_ == 0) event.Settle();
      }
    } scope(*this);
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (const Entry& e = entries_[i]; e.Live() && e.handler) e.handler(args...);
  }

 protected:
  struct Entry {
    SubscriptionId id;
    Handler handler;
    std::weak_ptr<void> subscriber;
    bool owned;
    bool removed = false;  // unsubscribed during an emission; dropped when it ends
    bool Live() const { return !owned || !subscriber.expired(); }
  };

  /// Places a subscription at `position` in the calling order.
  SubscriptionId Insert(std::size_t position, Handler handler, std::weak_ptr<void> subscriber, bool owned) {
    const SubscriptionId id = nextId_++;
    Entry entry{id, std::move(handler), std::move(subscriber), owned};
    if (emitting_ > 0) {
      added_.push_back({position, std::move(entry)});
      return id;
    }
    Prune();
    Place(position, std::move(entry));
    return id;
  }
  template <class Pred>
  std::size_t RemoveIf(Pred pred) {
    std::size_t removed = std::erase_if(added_, [&](const Pending& p) { return p.entry.Live() && pred(p.entry); });
    if (emitting_ == 0) return removed + std::erase_if(entries_, [&](const Entry& e) { return e.Live() && pred(e); });
    for (Entry& e : entries_)
      if (!e.removed && e.Live() && pred(e)) {
        e.removed = true;
        ++removed;
      }
    return removed;
  }

 private:
  struct Pending {
    std::size_t position;
    Entry entry;
  };
  void Place(std::size_t position, Entry entry) {
    if (position > entries_.size()) position = entries_.size();
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
  }
  // Subscribers that have gone, and subscriptions taken back, are forgotten.
  void Prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed || !e.Live(); });
  }
  void Settle() {
    Prune();
    for (Pending& p : added_) Place(p.position, std::move(p.entry));
    added_.clear();
  }

  std::vector<Entry> entries_;
  std::vector<Pending> added_;  // subscribed during an emission, in order
  int emitting_ = 0;
  SubscriptionId nextId_ = 1;
  std::shared_ptr<char> alive_ = std::make_shared<char>();  // Subscriptions watch it
};

}  // namespace engine
