/*
 * Passes each pointer event received by a scene object to the handlers in that event's list. Add
 * finds or creates the object's relay, subscribers keep the id their list returned, and each
 * override forwards to its list's Invoke.
 */
#include "ui/touch/Event_OnKinroEvent.h"

#include "engine/core/GameObject.h"

#include <algorithm>

PointerHandlerList::HandlerId PointerHandlerList::Add(Handler handler) {
  // Ids count up from 1 and are not reused after a removal, so a stale id matches nothing, nor
  // does 0.
  const HandlerId id = nextId_++;
  handlers_.push_back({id, std::move(handler)});
  return id;
}

bool PointerHandlerList::Remove(HandlerId id) {
  return std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; }) > 0;
}

void PointerHandlerList::Invoke(engine::PointerEventData& eventData) const {
  // The copy also keeps a handler's function alive while it runs, even if it removes itself.
  const std::vector<Entry> snapshot = handlers_;
  for (const Entry& e : snapshot)
    if (e.handler) e.handler(eventData);
}

// Subscribers on one object share a relay, so each must remove just its own ids.
Event_OnKinroEvent* Event_OnKinroEvent::Add(engine::GameObject& object) {
  if (auto* relay = object.GetComponent<Event_OnKinroEvent>()) return relay;
  return object.AddComponent<Event_OnKinroEvent>();
}

void Event_OnKinroEvent::OnPointerDown(engine::PointerEventData& e) {
  // Invoke would do nothing on an empty list; the test spares the copy.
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
