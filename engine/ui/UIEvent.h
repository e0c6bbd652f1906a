#pragma once
// UIEvent: a list of handlers that a button (or any widget) invokes.
//
//   button->onClick.AddListener([this] { StartGameClick(); });
//   button->onClick.RemoveAllListeners();
//
// Two kinds of handler: persistent ones bound in scene or template data, and runtime ones
// added by code. RemoveAllListeners removes only the runtime ones, so a button keeps the
// handler its scene gave it. Invoke runs persistent handlers first, then runtime ones in the
// order they were added, over a copy of the list: a handler that adds or removes handlers
// changes the next invocation, not this one.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  ListenerId AddListener(Listener listener) {
    const ListenerId id = nextId_++;
    runtime_.push_back({id, std::move(listener)});
    return id;
  }
  /// Returns whether the handler was there.
  bool RemoveListener(ListenerId id) {
    return std::erase_if(runtime_, [id](const Entry& e) { return e.id == id; }) > 0;
  }
  void RemoveAllListeners() { runtime_.clear(); }

  void AddPersistentListener(Listener listener) { persistent_.push_back(std::move(listener)); }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  int GetRuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }

  void Invoke(Args... args) {
    const std::vector<Listener> persistent = persistent_;
    const std::vector<Entry> runtime = runtime_;
    for (const Listener& l : persistent)
      if (l) l(args...);
    for (const Entry& e : runtime)
      if (e.listener) e.listener(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  std::vector<Listener> persistent_;
  std::vector<Entry> runtime_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
