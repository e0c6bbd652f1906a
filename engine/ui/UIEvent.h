#pragma once
// UIEvent: the handler list of a button (or any widget), the engine's Event with the familiar
// engine's listener names.
//
//   button->onClick.AddListener([this] { StartGameClick(); });
//   button->onClick.RemoveAllListeners();
//
// Two kinds of handler: persistent ones bound in scene or template data, and runtime ones
// added by code. RemoveAllListeners removes only the runtime ones, so a button keeps the
// handler its scene gave it. Invoke runs persistent handlers first, then runtime ones in the
// order they were added, over a snapshot of the list: a handler that adds or removes handlers
// changes the next invocation, not this one. A component can also subscribe through the
// Event interface (Subscribe(*this, handler)); such a handler runs among the runtime ones and
// ends with its subscriber.
#include "engine/core/Event.h"

#include <algorithm>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent : public Event<Args...> {
  using Base = Event<Args...>;

 public:
  using Listener = typename Base::Handler;
  using ListenerId = SubscriptionId;

  ListenerId AddListener(Listener listener) { return Base::Subscribe(std::move(listener)); }
  /// Returns whether the handler was there.
  bool RemoveListener(ListenerId id) { return !IsPersistent(id) && Base::Unsubscribe(id); }
  void RemoveAllListeners() {
    Base::RemoveIf([this](const typename Base::Entry& e) { return !IsPersistent(e.id); });
  }

  void AddPersistentListener(Listener listener) {
    persistent_.push_back(Base::Insert(persistent_.size(), std::move(listener), {}, false));
  }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  int GetRuntimeListenerCount() const { return Base::count() - GetPersistentEventCount(); }

  void Invoke(Args... args) { Base::Emit(args...); }

 private:
  bool IsPersistent(SubscriptionId id) const {
    return std::find(persistent_.begin(), persistent_.end(), id) != persistent_.end();
  }
  std::vector<SubscriptionId> persistent_;
};

}  // namespace engine
