#include "ui/touch/Event_OnKinroEvent.h"

#include "engine/core/GameObject.h"

#include <algorithm>

PointerHandlerList::HandlerId PointerHandlerList::Add(Handler handler) {
  const HandlerId id = nextId_++;
  (invoking_ > 0 ? added_ : handlers_).push_back({id, std::move(handler)});
  return id;
}

bool PointerHandlerList::Remove(HandlerId id) {
  if (std::erase_if(added_, [id](const Entry& e) { return e.id == id; }) > 0) return true;
  if (invoking_ == 0) return std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; }) > 0;
  // A handler may be running: mark it, the list shrinks once the call is over.
  for (Entry& e : handlers_)
    if (e.id == id && !e.removed) return e.removed = true;
  return false;
}

int PointerHandlerList::count() const {
  const auto live = std::count_if(handlers_.begin(), handlers_.end(), [](const Entry& e) { return !e.removed; });
  return static_cast<int>(live + static_cast<std::ptrdiff_t>(added_.size()));
}

void PointerHandlerList::Settle() const {
  std::erase_if(handlers_, [](const Entry& e) { return e.removed; });
  for (Entry& e : added_) handlers_.push_back(std::move(e));
  added_.clear();
}

void PointerHandlerList::Invoke(engine::PointerEventData& eventData) const {
  struct Scope {  // also when a handler throws
    const PointerHandlerList& list;
    explicit Scope(const PointerHandlerList& l) : list(l) { ++list.invoking_; }
    ~Scope() {
      if (--list.invoking_ == 0) list.Settle();
    }
  } scope(*this);
  // handlers_ neither grows nor shrinks while invoking_ is set, so its entries stay put.
  const std::size_t count = handlers_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (handlers_[i].handler) handlers_[i].handler(eventData);
}

Event_OnKinroEvent* Event_OnKinroEvent::Add(engine::GameObject& object) {
  if (auto* relay = object.GetComponent<Event_OnKinroEvent>()) return relay;
  return object.AddComponent<Event_OnKinroEvent>();
}

void Event_OnKinroEvent::OnPointerDown(engine::PointerEventData& e) {
  if (!OnPointerDownEvent.empty()) OnPointerDownEvent.Invoke(e);
}
void Event_OnKinroEvent::OnPointerEnter(engine::PointerEventData& e) {
  if (!OnPointerEnterEvent.empty()) OnPointerEnterEvent.Invoke(e);
}
void Event_OnKinroEvent::OnPointerUp(engine::PointerEventData& e) {
  if (!OnPointerEventUpEvent.empty()) OnPointerEventUpEvent.Invoke(e);
}
void Event_OnKinroEvent::OnPointerExit(engine::PointerEventData& e) {
  if (!OnPointerEventExitEvent.empty()) OnPointerEventExitEvent.Invoke(e);
}
void Event_OnKinroEvent::OnBeginDrag(engine::PointerEventData& e) {
  if (!OnBeginDragEvent.empty()) OnBeginDragEvent.Invoke(e);
}
void Event_OnKinroEvent::OnPointerClick(engine::PointerEventData& e) {
  if (!OnPointerClickEvent.empty()) OnPointerClickEvent.Invoke(e);
}
void Event_OnKinroEvent::OnDrag(engine::PointerEventData& e) {
  if (!OnDragEvent.empty()) OnDragEvent.Invoke(e);
}
void Event_OnKinroEvent::OnEndDrag(engine::PointerEventData& e) {
  if (!OnEndDragEvent.empty()) OnEndDragEvent.Invoke(e);
}
