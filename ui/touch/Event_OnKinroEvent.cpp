/*
 * Passes each pointer event on unchanged to the matching handler list, and gives callers one way
 * to obtain the relay of an object. It keeps no state besides the lists, so what happens on an
 * event is up to the subscribers.
 */
#include "ui/touch/Event_OnKinroEvent.h"

#include "engine/core/GameObject.h"

Event_OnKinroEvent* Event_OnKinroEvent::Add(engine::GameObject& object) {
  // Reusing the relay lets several listeners share an object and keeps the subscriptions already
  // made.
  if (auto* relay = object.GetComponent<Event_OnKinroEvent>()) return relay;
  return object.AddComponent<Event_OnKinroEvent>();
}

void Event_OnKinroEvent::OnPointerDown(engine::PointerEventData& e) {
  OnPointerDownEvent.Emit(e);
}
void Event_OnKinroEvent::OnPointerEnter(engine::PointerEventData& e) {
  OnPointerEnterEvent.Emit(e);
}
void Event_OnKinroEvent::OnPointerUp(engine::PointerEventData& e) {
  OnPointerEventUpEvent.Emit(e);
}
void Event_OnKinroEvent::OnPointerExit(engine::PointerEventData& e) {
  OnPointerEventExitEvent.Emit(e);
}
void Event_OnKinroEvent::OnBeginDrag(engine::PointerEventData& e) {
  OnBeginDragEvent.Emit(e);
}
void Event_OnKinroEvent::OnPointerClick(engine::PointerEventData& e) {
  OnPointerClickEvent.Emit(e);
}
void Event_OnKinroEvent::OnDrag(engine::PointerEventData& e) {
  OnDragEvent.Emit(e);
}
void Event_OnKinroEvent::OnEndDrag(engine::PointerEventData& e) {
  OnEndDragEvent.Emit(e);
}
