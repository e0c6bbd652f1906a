#pragma once
// Event_OnKinroEvent: a relay for the canvas's pointer events. Sitting on a scene object, it
// receives the eight pointer events the event system sends to that object and hands each one
// to the handlers subscribed to its list, in the order they were added. A component that
// wants the events of another object (the touch panel listening on its parent) subscribes
// through the relay instead of sitting on that object itself:
//
//   auto* relay = Event_OnKinroEvent::Add(parentObject);
//   auto id = relay->OnDragEvent.Subscribe([this](engine::PointerEventData& e) { OnDrag(e); });
//   relay->OnDragEvent.Unsubscribe(id);
//
// Each list is an engine::Event: an event whose list is empty is received and dropped, and a
// handler that subscribes or unsubscribes changes the next event, not this one.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

/// One list of pointer-event handlers.
using PointerHandlerList = engine::Event<engine::PointerEventData&>;

class Event_OnKinroEvent : public engine::Behaviour,
                           public engine::IPointerDownHandler,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerExitHandler,
                           public engine::IBeginDragHandler,
                           public engine::IPointerClickHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
 public:
  PointerHandlerList OnPointerDownEvent;
  PointerHandlerList OnPointerEventUpEvent;
  PointerHandlerList OnPointerEnterEvent;
  PointerHandlerList OnPointerEventExitEvent;
  PointerHandlerList OnBeginDragEvent;
  PointerHandlerList OnPointerClickEvent;
  PointerHandlerList OnDragEvent;
  PointerHandlerList OnEndDragEvent;

  /// The relay on `object`, added first when the object has none.
  static Event_OnKinroEvent* Add(engine::GameObject& object);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
};
